#pragma once

#include <QWidget>

#include "core/config/startup.h"

class QLabel;

// Shown instead of any page when the shop's settings cannot be read at start (the file is locked by
// another program, unreadable, damaged, or cannot be created): the cause and the file, "Coba Lagi" to
// read again and "Keluar" to close the program. It writes nothing, so whoever sits at the screen can
// never take the shop over from here.
class GagalBukaView : public QWidget {
    Q_OBJECT
public:
    explicit GagalBukaView(const Startup::HalamanAwal& awal, QWidget* parent = nullptr);

Q_SIGNALS:
    // "Coba Lagi" read the settings: the window opens with this route.
    void berhasil(const QString& route);
    void keluar();

private:
    void _tampilkan(const Startup::HalamanAwal& awal);
    void _cobaLagi();

    QLabel* m_sebab;
    QLabel* m_file;
};
