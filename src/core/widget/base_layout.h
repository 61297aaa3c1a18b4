#pragma once

#include <QWidget>
#include <functional>

class QLabel;

// The frame around every desktop page but login and first-run: the role's menu on the left, the header
// with title, user and clock, and the page's content. F12 anywhere inside opens the drawer closing.
class BaseLayout : public QWidget {
    Q_OBJECT
public:
    BaseLayout(const QString& title, const QString& subtitle, QWidget* content, const QString& activeRoute,
               QWidget* parent = nullptr);

    QString activeRoute() const { return m_activeRoute; }
    QWidget* content() const { return m_content; }

    // The drawer-closing dialog registers itself here; until then F12 does nothing visible.
    using DialogOpener = std::function<void(QWidget* page)>;
    static void setTutupKasirOpener(DialogOpener opener);
    void openTutupKasir();

private:
    QWidget* buildMenu();
    QWidget* buildHeader(const QString& title, const QString& subtitle);
    void refreshClock();

    QString m_activeRoute;
    QWidget* m_content = nullptr;
    QLabel* m_clock = nullptr;
};
