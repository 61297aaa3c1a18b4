#pragma once

class QCoreApplication;
class QLocale;

// Qt's own dialogs (print, page set-up, open and save, the standard buttons) come with English texts,
// and Debian ships no Indonesian catalogue for them: the program carries its own, compiled at build
// time into its resources.
namespace TerjemahanQt {
// Installs the catalogue on the application once; false when it cannot be loaded.
bool pasang(QCoreApplication* app);
// The locale of every calendar the shop sees: Indonesian month and day names.
QLocale lokalKalender();
}  // namespace TerjemahanQt
