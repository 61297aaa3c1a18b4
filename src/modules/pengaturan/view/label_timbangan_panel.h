#pragma once

#include <QFrame>
#include <QList>

#include "core/util/label_timbangan.h"

class QCheckBox;
class QComboBox;

// "Label Timbangan": which in-store prefixes (20..29) the shop's label scales print, and for each
// whether the code carries a weight or a price and how many digits the item code has.
class LabelTimbanganPanel : public QFrame {
    Q_OBJECT
public:
    explicit LabelTimbanganPanel(QWidget* parent = nullptr);

    void setAturan(const LabelTimbangan& aturan);
    LabelTimbangan aturan() const;

private:
    struct Baris {
        int prefix;
        QCheckBox* aktif;
        QComboBox* isi;
        QComboBox* kode;
    };
    QList<Baris> m_baris;
};
