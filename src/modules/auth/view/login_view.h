#pragma once

#include <QWidget>

class QAction;
class QLineEdit;
class QPushButton;
class BusySpinner;
struct LoginResult;

// The login page: a centred card with the user name (the last one used on this computer) and a password
// field. The check runs in the background while the button turns into a spinner; success replaces the page
// with the cashier, failure empties the password field and puts the cursor back into it.
class LoginView : public QWidget {
    Q_OBJECT
public:
    explicit LoginView(QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    // A check was sent off (tests count them: a second press while busy must not send another).
    void loginStarted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _prosesLogin();
    void _selesai(const LoginResult& result);
    void _tampilkanPesan(const QString& text);
    void _setBusy(bool busy);
    void _setHidePassword(bool hide);

    QLineEdit* m_username;
    QLineEdit* m_password;
    QAction* m_eyeToggle;
    QPushButton* m_loginButton;
    BusySpinner* m_spinner;
    bool m_busy = false;
    bool m_hidePassword = true;
    bool m_focusGiven = false;
};
