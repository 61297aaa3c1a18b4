#pragma once

#include <QDate>
#include <QDialog>

#include "models/barang_model.h"

class QComboBox;
class QLabel;
class QTableView;
class KartuStokTableModel;

// One item's stock movements of one calendar month, oldest first, with the balance after each. Every
// change of the period reads the rows afresh; each opening starts at the current month.
class KartuStokDialog : public QDialog {
    Q_OBJECT
public:
    KartuStokDialog(const BarangModel& item, QWidget* parent = nullptr);

    QDate period() const { return m_period; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _muatRiwayat();
    void _aturLebarKolom();
    void _tampilkanKosong(bool kosong);

    BarangModel m_item;
    QDate m_period;
    QComboBox* m_month;
    QComboBox* m_year;
    QWidget* m_body;
    QLabel* m_empty;
    QTableView* m_table;
    KartuStokTableModel* m_model;
};
