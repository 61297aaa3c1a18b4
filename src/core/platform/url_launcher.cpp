/*
 * Holds the process-wide launcher, the desktop one unless another is installed; canOpen checks
 * only that a link is valid and has a scheme.
 */
#include "core/platform/url_launcher.h"

#include <QDesktopServices>

namespace {
std::unique_ptr<UrlLauncher>& slot() {
    static std::unique_ptr<UrlLauncher> launcher = std::make_unique<DesktopUrlLauncher>();
    return launcher;
}
}  // namespace

UrlLauncher& UrlLauncher::instance() {
    return *slot();
}

void UrlLauncher::install(std::unique_ptr<UrlLauncher> launcher) {
    slot() = launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>();
}

bool DesktopUrlLauncher::canOpen(const QUrl& url) const {
    return url.isValid() && !url.scheme().isEmpty();
}

// The result is QDesktopServices' own answer.
bool DesktopUrlLauncher::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
