#pragma once

#include <QString>

// The header text of each framed page.
struct PageTitle {
    QString title;
    QString subtitle;
};

namespace PageTitles {
PageTitle forRoute(const QString& route);  // empty title for routes without a frame
}
