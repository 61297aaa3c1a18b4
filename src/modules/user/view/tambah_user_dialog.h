#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Tambah User Baru": hands the three texts back through simpan(); the page stores them and closes
// the dialog only when the account was added, so a refusal keeps what was typed.
class TambahUserDialog : public QDialog {
    Q_OBJECT
public:
    explicit TambahUserDialog(const QString& nama, QWidget* parent = nullptr);

    QString nama() const;
    // While the password record is being derived the dialog takes no second press.
    void setBusy(bool busy);

Q_SIGNALS:
    void simpan(const QString& nama, const QString& username, const QString& password);

private:
    QLineEdit* m_nama;
    QLineEdit* m_username;
    QLineEdit* m_password;
    QPushButton* m_simpan;
};
