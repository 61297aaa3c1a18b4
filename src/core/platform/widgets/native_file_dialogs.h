/*
 * The FileDialogs implementation that shows Qt's native open and save dialogs.
 */
#pragma once

#include "core/platform/file_dialogs.h"

class NativeFileDialogs : public FileDialogs {
public:
    QString getOpenFileName(const QString& title, const QString& filter) override;
    QString getSaveFileName(const QString& title, const QString& suggestedName,
                            const QString& filter) override;
};
