#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QLabel;
class QLayout;
class QSize;

// Small pieces that several dialogs and panels share.
namespace DialogParts {

// A bold title with a "✕" close button at the right (objectName "closeButton", no keyboard focus, so
// the fields keep it); the button rejects the dialog. Returns the title label.
QLabel* addTitleBar(QDialog* dialog, QBoxLayout* layout, const QString& title, int fontPx = 16);

// The look of one button of a row of choices (the reports' and the analytics' view buttons): filled
// with the primary colour when it is the chosen one, white with a grey border otherwise.
QString choiceButtonStyle(bool chosen);

// Gives the dialog the size it is designed for, but never more than the window it opens over leaves
// (less a margin): on a small laptop's screen it stays whole on screen and its buttons in reach.
void resizeWithin(QDialog* dialog, const QSize& wanted);

// Empties a layout that is rebuilt on every change, deleting its widgets and nested layouts.
void clearLayout(QLayout* layout);

}  // namespace DialogParts
