#pragma once

#include <QDialog>

// "Konfirmasi Hapus": "TIDAK" closes, "YA" asks the page to delete. The page closes the dialog only
// when the delete went through, so a failed delete leaves it open.
class KonfirmasiHapusDialog : public QDialog {
    Q_OBJECT
public:
    explicit KonfirmasiHapusDialog(const QString& question, QWidget* parent = nullptr);

Q_SIGNALS:
    void confirmed();
};
