#pragma once

#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class BusySpinner;

// The first-run page: the shop's identity and the owner's name and password, saved once; then the
// login page. Every text is saved exactly as typed; an empty password keeps the initial one. It serves
// narrow windows too: below kLebarSempit the greeting panel gives its room to the form.
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLebarSempit = 600;

    explicit WelcomeView(QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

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
    QFrame* m_panel;
    QVBoxLayout* m_formLayout;
    BusySpinner* m_spinner;
    bool m_busy = false;
};
