#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

// The frame around every desktop page but login and first-run: the role's menu on the left, the header
// with title, user and clock, and the page's content. F12 anywhere inside opens the drawer closing.
// Below kLipatLebar the menu folds to its signs; the content scrolls rather than growing the window
// when the window is smaller than the page needs, and the header drops its extras before the title
// would be cut.
class BaseLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLebarMenu = 250;
    static constexpr int kLebarMenuTerlipat = 64;
    static constexpr int kLipatLebar = 1100;

    BaseLayout(const QString& title, const QString& subtitle, QWidget* content, const QString& activeRoute,
               QWidget* parent = nullptr);

    QString activeRoute() const { return m_activeRoute; }
    QWidget* content() const { return m_content; }
    bool menuTerlipat() const { return m_terlipat; }

    // Whatever the page needs, the frame never asks the window to grow: the content scrolls instead.
    QSize minimumSizeHint() const override { return {0, 0}; }

    // The drawer-closing dialog registers itself here; until then F12 does nothing visible.
    using DialogOpener = std::function<void(QWidget* page)>;
    static void setTutupKasirOpener(DialogOpener opener);
    void openTutupKasir();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct MenuButton {
        QPushButton* button;
        QString text;
        QString style;  // as built, for the whole menu
    };

    QWidget* buildMenu();
    QWidget* buildHeader(const QString& title, const QString& subtitle);
    void refreshClock();
    void setTerlipat(bool terlipat);
    void fitHeader();

    QString m_activeRoute;
    QWidget* m_content = nullptr;
    QFrame* m_menu = nullptr;
    QLabel* m_brand = nullptr;
    QLabel* m_footer = nullptr;
    QList<MenuButton> m_menuButtons;
    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_online = nullptr;
    QLabel* m_user = nullptr;
    QLabel* m_clock = nullptr;
    QScrollArea* m_scroll = nullptr;
    bool m_terlipat = false;
};
