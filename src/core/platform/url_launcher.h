#pragma once

#include <QUrl>
#include <memory>

// Opens links (the WhatsApp click-to-chat link) in the system's handler.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool canOpen(const QUrl& url) const = 0;
    virtual bool open(const QUrl& url) = 0;

    static UrlLauncher& instance();
    static void install(std::unique_ptr<UrlLauncher> launcher);  // nullptr: the desktop handler
};

class DesktopUrlLauncher : public UrlLauncher {
public:
    bool canOpen(const QUrl& url) const override;
    bool open(const QUrl& url) override;
};
