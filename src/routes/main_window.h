#pragma once

#include <QMainWindow>
#include <QPointer>

// The one window: shows the page of the current route and swaps it, without animation, on request.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& initialRoute, QWidget* parent = nullptr);

    QWidget* currentPage() const { return m_page; }
    QString currentRoute() const { return m_route; }

private:
    void showRoute(const QString& route);

    QPointer<QWidget> m_page;
    QString m_route;
};
