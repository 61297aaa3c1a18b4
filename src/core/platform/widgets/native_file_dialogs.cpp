/*
 * Answers FileDialogs requests with Qt's static file dialogs, parented to the active window; the
 * suggested name goes in as the save dialog's directory argument.
 */
#include "core/platform/widgets/native_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

QString NativeFileDialogs::getOpenFileName(const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter);
}

QString NativeFileDialogs::getSaveFileName(const QString& title, const QString& suggestedName,
                                           const QString& filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggestedName, filter);
}
