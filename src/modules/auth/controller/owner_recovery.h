#pragma once

#include <QString>

class QTextStream;

// The way back in for the machine's owner who lost the password of the built-in account "admin":
// the program started with --reset-owner-password asks for a new one twice on the console and stores
// it as a password record. Whoever sits at the machine can read the database file anyway, so this
// opens nothing that was closed.
namespace OwnerRecovery {

inline constexpr char kSwitch[] = "--reset-owner-password";

// Stores the password (without blanks around it, as the login compares it) for "admin", creating
// the account as the login would when its row is missing. False with *error set when the password is
// empty or the write failed; nothing is changed then.
bool resetOwnerPassword(const QString& password, QString* error = nullptr);

// The console dialogue: reads two lines from in, writes the prompts and the outcome to out, and
// returns the process exit code (0 when the password was changed). hideInput switches the terminal's
// echo off while a password is typed.
int run(QTextStream& in, QTextStream& out, bool hideInput);

}  // namespace OwnerRecovery
