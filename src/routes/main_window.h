#pragma once

#include <QMainWindow>
#include <QPointer>

class QLabel;

// The one window: shows the page of the current route and swaps it, without animation, on request.
// At its start it checks that the shop's file can be written and says why not in a banner.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& initialRoute, QWidget* parent = nullptr);

    QWidget* currentPage() const { return m_page; }
    QString currentRoute() const { return m_route; }
    // A banner above every page for as long as the program runs (the file cannot be written: sales
    // would fail). Empty text removes it.
    void setPeringatan(const QString& sebab);

private:
    void showRoute(const QString& route);

    QPointer<QWidget> m_page;
    QString m_route;
    QLabel* m_peringatan = nullptr;
};
