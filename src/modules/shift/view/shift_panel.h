#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QTableView;
class ShiftTableModel;

// The reports page's "Shift Kasir" panel: the shifts still open (the owner may close any of them) and
// the closed shifts of a period with their differences, for one cashier or all, with the Z report to
// print or send again and a correction for a closed shift.
class ShiftPanel : public QWidget {
    Q_OBJECT
public:
    explicit ShiftPanel(QWidget* parent = nullptr);

    void muatUlang();

private:
    void _muatTerbuka();
    void _muatTutup();
    qint64 _terpilih(QTableView* table, ShiftTableModel* model) const;
    void _laporanX();
    void _tutupTerpilih();
    void _cetakZ(bool wa);
    void _koreksi();

    ShiftTableModel* m_terbukaModel;
    QTableView* m_terbuka;
    ShiftTableModel* m_tutupModel;
    QTableView* m_tutup;
    QComboBox* m_kasir;
    QDateEdit* m_dari;
    QDateEdit* m_sampai;
    QLabel* m_ringkasan;
};
