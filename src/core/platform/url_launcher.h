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

// For tests: remembers what it was asked to open and answers as told.
class RecordingUrlLauncher : public UrlLauncher {
public:
    bool canOpen(const QUrl&) const override { return m_canOpen; }
    bool open(const QUrl& url) override {
        m_opened << url;
        return m_canOpen;
    }
    void setCanOpen(bool can) { m_canOpen = can; }
    const QList<QUrl>& opened() const { return m_opened; }

private:
    bool m_canOpen = true;
    QList<QUrl> m_opened;
};
