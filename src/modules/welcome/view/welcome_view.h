#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class BusySpinner;

// The first-run page: the shop's identity and the owner's name and password, saved once; then the
// login page. Every text is saved exactly as typed; an empty password keeps the initial one.
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeView(QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

private:
    void _prosesDaftar();
    void _setBusy(bool busy);

    QLineEdit* m_namaPemilik;
    QLineEdit* m_namaToko;
    QLineEdit* m_alamatToko;
    QLineEdit* m_noWa;
    QLineEdit* m_noWaBos;
    QLineEdit* m_passwordAdmin;
    QPushButton* m_saveButton;
    BusySpinner* m_spinner;
    bool m_busy = false;
};
