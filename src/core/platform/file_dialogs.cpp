#include "core/platform/file_dialogs.h"

namespace {
std::unique_ptr<FileDialogs>& slot() {
    // Until the window side installs the native dialogs, every request answers "cancelled".
    static std::unique_ptr<FileDialogs> dialogs = std::make_unique<PresetFileDialogs>();
    return dialogs;
}
}  // namespace

FileDialogs& FileDialogs::instance() {
    return *slot();
}

void FileDialogs::install(std::unique_ptr<FileDialogs> dialogs) {
    slot() = dialogs ? std::move(dialogs) : std::make_unique<PresetFileDialogs>();
}
