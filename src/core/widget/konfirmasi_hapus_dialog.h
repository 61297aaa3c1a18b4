#pragma once

#include <QDialog>

// "Konfirmasi Hapus": "TIDAK" closes, "YA" asks the page to delete. The page closes the dialog only
// when the delete went through, so a failed delete leaves it open.
class KonfirmasiHapusDialog : public QDialog {
    Q_OBJECT
public:
    explicit KonfirmasiHapusDialog(const QString& question, QWidget* parent = nullptr);
    // The same with its own title and button labels (the user page asks "Hapus User", "Batal"/"Hapus").
    KonfirmasiHapusDialog(const QString& question, const QString& title, const QString& tidakLabel,
                          const QString& yaLabel, QWidget* parent = nullptr);

    // Enter answers "YA" and Escape "TIDAK": for a question that follows a key the user pressed on
    // purpose (Esc on a full cart), where the second press of the same intent should go through.
    void yaSebagaiBawaan();

Q_SIGNALS:
    void confirmed();
};
