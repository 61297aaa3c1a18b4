#pragma once

#include <QString>

class QWidget;

class RouteGenerator {
public:
    // Builds the page for a route name (exact, case-sensitive); unknown names give the not-found page.
    static QWidget* generateRoute(const QString& name);
    static QWidget* notFoundPage();
};
