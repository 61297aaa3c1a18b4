#pragma once

#include <QString>

class QWidget;
class QLabel;

// The one short notice at the bottom of the window: red for refusals and failures, green for success.
namespace Notice {

enum class Kind { Error, Success, Info };

// Shows text at the bottom of the window that holds context, replacing any notice still shown.
void show(QWidget* context, const QString& text, Kind kind = Kind::Error, int durationMs = 4000);
inline void error(QWidget* context, const QString& text, int durationMs = 4000) {
    show(context, text, Kind::Error, durationMs);
}
inline void success(QWidget* context, const QString& text, int durationMs = 4000) {
    show(context, text, Kind::Success, durationMs);
}
// The notice label of that window while it is shown, else nullptr (tests read it).
QLabel* current(QWidget* context);

}  // namespace Notice
