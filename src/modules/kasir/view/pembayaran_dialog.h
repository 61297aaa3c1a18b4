#pragma once

#include <QDialog>
#include <optional>

#include "modules/kasir/controller/pembayaran_calculator.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// "Konfirmasi Pembayaran": the amount due, points, cash and the buttons that the figures allow. A
// chosen way of paying is handed back through bayarDipilih; the cashier page stores the sale and
// closes the dialog, or leaves it open when storing failed.
class PembayaranDialog : public QDialog {
    Q_OBJECT
public:
    struct Pilihan {
        bool kasbon = false;        // credit sale (the red buttons, or Enter while short)
        bool potongKasbon = false;  // pay credit from the change (the orange buttons)
        bool cetak = false;         // print the receipt (the "CETAK" buttons)
    };

    PembayaranDialog(const PembayaranCalculator& calculator, const std::optional<MemberModel>& member,
                     QWidget* parent);

    const PembayaranCalculator& calculator() const { return m_calc; }

Q_SIGNALS:
    void bayarDipilih(const PembayaranDialog::Pilihan& pilihan);

private:
    void refresh();
    void onEnter();
    // A choice that books credit asks first (naming the amount); any other goes straight out.
    void pilih(const Pilihan& pilihan);
    // "KASBON Rp <amount due - cash>": what a credit sale adds to the member's debt.
    QString kasbonBaru() const;
    QWidget* button(const QString& objectName, const QString& text, const QString& style, Pilihan pilihan);

    PembayaranCalculator m_calc;
    std::optional<MemberModel> m_member;
    QLabel* m_total;
    QLabel* m_diskon;
    QCheckBox* m_poin = nullptr;
    QLabel* m_sisaLimit = nullptr;
    QLineEdit* m_cash;
    QLabel* m_kembalian;
    QWidget* m_buttons;
    QVBoxLayout* m_buttonsLayout;
};
