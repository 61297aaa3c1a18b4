#pragma once

#include <QList>
#include <QUrl>

#include "core/platform/url_launcher.h"

// Remembers what it was asked to open and answers as told.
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
