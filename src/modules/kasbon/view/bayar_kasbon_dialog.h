#pragma once

#include <QDialog>

#include "models/member_model.h"

class QLineEdit;

// "Bayar Kasbon": the member's debt and the amount paid now. Hands a positive amount back through
// bayar(); the page stores it and closes the dialog only when the payment went through.
class BayarKasbonDialog : public QDialog {
    Q_OBJECT
public:
    explicit BayarKasbonDialog(const MemberModel& member, QWidget* parent = nullptr);

    const MemberModel& member() const { return m_member; }

Q_SIGNALS:
    // cetak: "CETAK & WA" (a paper proof too) rather than "PROSES & WA".
    void bayar(double nominal, bool cetak);

private:
    void _kirim(bool cetak);

    MemberModel m_member;
    QLineEdit* m_nominal;
};
