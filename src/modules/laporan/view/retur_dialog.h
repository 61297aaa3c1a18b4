#pragma once

#include <QDialog>
#include <QVariantMap>

class QLineEdit;

// "Retur Barang" for one line of a sale: asks how much comes back and hands a valid quantity to the
// page, which stores it and closes the dialog on success.
class ReturDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReturDialog(const QVariantMap& line, QWidget* parent = nullptr);
    const QVariantMap& line() const { return m_line; }

Q_SIGNALS:
    void simpanDiminta(double qty);

private:
    void _simpan();

    QVariantMap m_line;
    QLineEdit* m_qty = nullptr;
};
