/*
 * Resets the password of the built-in "admin" account from a console. run() asks for the password
 * twice through ask(), which turns terminal echo off with setEcho() while a line is typed, and
 * stops with exit code 1 when the two trimmed entries differ. resetOwnerPassword() then hashes the
 * trimmed password and, in one database transaction, updates the admin row or inserts a full OWNER
 * row when no row matched. Failures come back through the optional error text and become exit code
 * 1 with no change made.
 */
#include "modules/auth/controller/owner_recovery.h"

#include <QTextStream>
#include <QtGlobal>
#include <exception>

#include "core/platform/clock.h"
#include "database/database_helper.h"
#include "database/password_record.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

const QString kAdmin = QStringLiteral("admin");

// Flips only the echo flag and returns quietly when stdin is no console or terminal, so piped
// input is read unchanged.
void setEcho(bool on) {
#ifdef Q_OS_WIN
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode))
        return;
    SetConsoleMode(input, on ? (mode | ENABLE_ECHO_INPUT) : (mode & ~DWORD(ENABLE_ECHO_INPUT)));
#else
    if (!isatty(STDIN_FILENO))
        return;
    termios t{};
    if (tcgetattr(STDIN_FILENO, &t) != 0)
        return;
    if (on)
        t.c_lflag |= ECHO;
    else
        t.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
#endif
}

// Echo is switched back on right after the read; the newline is written because the user's Enter
// was not echoed, so the next prompt would otherwise share the line.
QString ask(QTextStream& in, QTextStream& out, const QString& prompt, bool hideInput) {
    out << prompt;
    out.flush();
    if (hideInput)
        setEcho(false);
    const QString line = in.readLine();
    if (hideInput) {
        setEcho(true);
        out << Qt::endl;
    }
    return line;
}

}  // namespace

bool OwnerRecovery::resetOwnerPassword(const QString& typed, QString* error) {
    // A password made only of blanks trims to empty and is refused.
    const QString password = typed.trimmed();
    if (password.isEmpty()) {
        if (error)
            *error = QStringLiteral("Password tidak boleh kosong.");
        return false;
    }
    try {
        // Hashing runs before the transaction opens, so a failure there leaves the table
        // untouched.
        const QString record = PasswordRecord::hashPassword(password);
        Database& db = DatabaseHelper::instance().database();
        db.transaction([&] {
            // A count above zero means the admin row existed and now holds the new record; zero
            // falls through to creating the row, still inside the same transaction.
            if (db.update(QStringLiteral("users"), {{QStringLiteral("password"), record}},
                          QStringLiteral("username = ?"), {kAdmin}) > 0)
                return;
            db.insert(QStringLiteral("users"),
                      {{QStringLiteral("username"), kAdmin},
                       {QStringLiteral("password"), record},
                       {QStringLiteral("nama_lengkap"), QStringLiteral("Owner Toko")},
                       {QStringLiteral("role"), QStringLiteral("OWNER")},
                       {QStringLiteral("status"), 1},
                       {QStringLiteral("created_at"), Clock::nowTimestamp()}});
        });
        return true;
    } catch (const DatabaseError& e) {
        if (error)
            *error = e.message();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return false;
}

int OwnerRecovery::run(QTextStream& in, QTextStream& out, bool hideInput) {
    out << "Atur ulang password akun admin (OWNER)." << Qt::endl;
    const QString pertama = ask(in, out, QStringLiteral("Password baru: "), hideInput);
    const QString kedua = ask(in, out, QStringLiteral("Ulangi password baru: "), hideInput);
    // Both entries are trimmed before comparing, so "abc" and " abc " count as the same password.
    if (pertama.trimmed() != kedua.trimmed()) {
        out << "Password tidak sama. Tidak ada yang diubah." << Qt::endl;
        return 1;
    }
    QString error;
    if (!resetOwnerPassword(pertama, &error)) {
        out << "Gagal: " << error << " Tidak ada yang diubah." << Qt::endl;
        return 1;
    }
    out << "Password akun admin sudah diganti. Silakan login dengan username admin dan password baru."
        << Qt::endl;
    return 0;
}
