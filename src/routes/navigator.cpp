/*
 * A single instance records each requested route, then emits replaceRequested.
 */
#include "routes/navigator.h"

Navigator& Navigator::instance() {
    static Navigator navigator;
    return navigator;
}

void Navigator::replace(const QString& route) {
    m_last = route;
    Q_EMIT replaceRequested(route);
}
