/*
 * Builds the frame around every page: on the left a menu column with the routes for the user's
 * role and a logout button, and on the right a header, a server-down banner and the page content
 * inside a scroll area. The constructor builds the menu first and then the header, and it keeps
 * pointers to their labels and buttons. resizeEvent() uses these pointers to fold the menu below a
 * set width and to hide header extras that would crowd the title. F12 calls one opener, which is
 * shared by all layouts through a function-local static.
 */
#include "core/widget/base_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/role_menu.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/widget/icons.h"
#include "database/penjaga_server.h"
#include "routes/navigator.h"

namespace {

// One opener for every BaseLayout, held in a function-local static so it exists before the first
// setTutupKasirOpener() call; it stays empty until that call.
BaseLayout::DialogOpener& tutupKasirOpener() {
    static BaseLayout::DialogOpener opener;
    return opener;
}

// A stylesheet's rgba() takes alpha as a fraction from 0 to 1, which alphaF() gives, not the 0-255
// channel.
QString rgba(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

}  // namespace

BaseLayout::BaseLayout(const QString& title, const QString& subtitle, QWidget* content,
                       const QString& activeRoute, QWidget* parent)
    : QWidget(parent), m_activeRoute(activeRoute), m_content(content) {
    setObjectName(QStringLiteral("baseLayout"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColor::kBackground);
    setPalette(pal);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // SetNoConstraint stops the layout from pinning this widget's minimum size to the sum of its
    // parts.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->addWidget(buildMenu());

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(buildHeader(title, subtitle));
    // Above every page while the shop server is out of reach: the cashier must know before taking
    // money that nothing can be stored now (and that the till is reconnecting by itself).
    auto* banner =
        new QLabel(QStringLiteral("⚠ Server tidak terhubung — transaksi belum bisa disimpan. "
                                  "Menyambung ulang otomatis..."));
    banner->setObjectName(QStringLiteral("serverBanner"));
    banner->setWordWrap(true);
    banner->setStyleSheet(
        QStringLiteral("background: #C62828; color: white; font-weight: bold; padding: 8px 16px;"));
    // The banner starts in the current connection state and then follows the disconnect and
    // reconnect signals; Qt drops these connections when the banner is destroyed.
    banner->setVisible(!PenjagaServer::instance().terhubung());
    connect(&PenjagaServer::instance(), &PenjagaServer::terputus, banner, &QLabel::show);
    connect(&PenjagaServer::instance(), &PenjagaServer::tersambungLagi, banner, &QLabel::hide);
    right->addWidget(banner);
    // A window smaller than the page needs scrolls the page; it never grows the window.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("contentHolder"));
    auto* contentBox = new QVBoxLayout(holder);
    contentBox->setContentsMargins(20, 20, 20, 20);
    if (m_content)
        contentBox->addWidget(m_content);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("contentScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the holder stretches to fill the viewport when the page is smaller,
    // and scroll bars appear only when the page needs more room.
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("#contentScroll, #contentHolder { background: transparent; }"));
    // With no fill on the viewport, the layout's background colour shows behind the page.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(holder);
    right->addWidget(m_scroll, 1);
    row->addLayout(right, 1);

    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // F12 answers only while focus is inside this layout or one of its children.
    f12->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f12, &QShortcut::activated, this, &BaseLayout::openTutupKasir);
}

void BaseLayout::setTutupKasirOpener(DialogOpener opener) {
    // Replaces the opener for every layout, existing ones included, because all of them read the
    // same static.
    tutupKasirOpener() = std::move(opener);
}

void BaseLayout::openTutupKasir() {
    // Without an opener, F12 does nothing.
    if (tutupKasirOpener())
        tutupKasirOpener()(this);
}

QWidget* BaseLayout::buildMenu() {
    auto* menu = new QFrame;
    // The menu, brand, footer and each button are kept so setTerlipat() can later change their
    // width, text and style.
    m_menu = menu;
    menu->setObjectName(QStringLiteral("menuColumn"));
    menu->setFixedWidth(kLebarMenu);
    menu->setStyleSheet(
        QStringLiteral("#menuColumn { background: white; border-right: 1px solid #E0E0E0; }"));
    auto* col = new QVBoxLayout(menu);
    col->setContentsMargins(16, 24, 16, 16);

    auto* brand = new QLabel(QStringLiteral("LUMERA"));
    m_brand = brand;
    brand->setObjectName(QStringLiteral("brandLabel"));
    QFont brandFont = brand->font();
    brandFont.setPixelSize(32);
    brandFont.setBold(true);
    brandFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    brand->setFont(brandFont);
    brand->setStyleSheet(QStringLiteral("color: %1;").arg(AppColor::primary().name()));
    col->addWidget(brand);
    col->addSpacing(16);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("menuList"));
    list->setStyleSheet(QStringLiteral("#menuList { background: white; }"));
    auto* entries = new QVBoxLayout(list);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(4);
    // The role is read once, when the layout is built.
    for (const MenuEntry& entry : RoleMenu::entriesFor(SessionManager::userRole())) {
        const bool active = entry.route == m_activeRoute;
        // "&" would turn into a keyboard mnemonic on a button: double it to show it.
        QString text = entry.label;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* button = new QPushButton(text);
        button->setObjectName(QStringLiteral("menu") + entry.route);
        button->setIcon(Icons::icon(entry.icon, active ? AppColor::primary() : QColor(0x757575), 20));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(entry.label);
        // The text is stored with "&" already doubled, so unfolding restores it exactly as it is
        // shown here.
        m_menuButtons.append({button, text, QString()});
        button->setProperty("active", active);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            active ? QStringLiteral("QPushButton { text-align: left; padding: 10px 12px; border-radius: 8px;"
                                    " background: %1; color: %2; font-weight: bold; }")
                         .arg(rgba(AppColor::primaryLight()), AppColor::primary().name())
                   : QStringLiteral("QPushButton { text-align: left; padding: 10px 12px; border-radius: 8px;"
                                    " color: #212121; } QPushButton:hover { background: #F5F5F5; }"));
        // The unfolded stylesheet is kept because setTerlipat() derives the folded style from it;
        // reading the button's sheet after folding would have lost the wide padding.
        m_menuButtons.last().style = button->styleSheet();
        const QString route = entry.route;
        connect(button, &QPushButton::clicked, this, [this, route] {
            // A click on the page's own entry does nothing, instead of asking the navigator to
            // replace the page with itself.
            if (route == m_activeRoute)
                return;
            Navigator::instance().replace(route);
        });
        entries->addWidget(button);
    }
    entries->addStretch(1);
    scroll->setWidget(list);
    col->addWidget(scroll, 1);

    auto* logout = new QPushButton(QStringLiteral("Logout"));
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setIcon(Icons::icon(QStringLiteral("logout"), QColor(0xC62828), 20));
    logout->setIconSize(QSize(20, 20));
    logout->setToolTip(QStringLiteral("Logout"));
    m_menuButtons.append({logout, QStringLiteral("Logout"), QString()});
    logout->setFlat(true);
    logout->setCursor(Qt::PointingHandCursor);
    logout->setFocusPolicy(Qt::NoFocus);
    logout->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 10px 12px; border-radius: 8px;"
                       " color: #C62828; } QPushButton:hover { background: #FFEBEE; }"));
    connect(logout, &QPushButton::clicked, this, [] {
        // The next person to log in starts a sale of their own, for no customer (the cashier's
        // controller drops it when the session ends).
        SessionManager::logout();
        Navigator::instance().replace(QStringLiteral("/login"));
    });
    m_menuButtons.last().style = logout->styleSheet();
    col->addWidget(logout);

    auto* footer = new QLabel(QStringLiteral("Lumera Desktop v1.0.0"));
    m_footer = footer;
    footer->setObjectName(QStringLiteral("footerLabel"));
    footer->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px;"));
    col->addWidget(footer);
    return menu;
}

// The title, subtitle, pill, user and clock labels are stored for fitHeader() and refreshClock();
// m_clock must exist before the first refreshClock() call below.
QWidget* BaseLayout::buildHeader(const QString& title, const QString& subtitle) {
    auto* header = new QFrame;
    m_header = header;
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(85);
    header->setStyleSheet(QStringLiteral("#header { background: white; border-bottom: 1px solid #E0E0E0; }"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 0, 24, 0);

    auto* titles = new QVBoxLayout;
    auto* titleLabel = new QLabel(title);
    m_title = titleLabel;
    titleLabel->setObjectName(QStringLiteral("pageTitle"));
    titleLabel->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; color: #212121;"));
    auto* subtitleLabel = new QLabel(subtitle);
    m_subtitle = subtitleLabel;
    subtitleLabel->setObjectName(QStringLiteral("pageSubtitle"));
    subtitleLabel->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    titles->addStretch(1);
    titles->addWidget(titleLabel);
    titles->addWidget(subtitleLabel);
    titles->addStretch(1);
    row->addLayout(titles);
    row->addStretch(1);

    auto* online = new QLabel(QStringLiteral("● Online"));
    m_online = online;
    online->setObjectName(QStringLiteral("onlinePill"));
    online->setStyleSheet(
        QStringLiteral("color: #2E7D32; background: #E8F5E9; border-radius: 12px; padding: 4px 12px;"
                       " font-weight: bold;"));
    online->setFixedHeight(26);
    row->addWidget(online, 0, Qt::AlignVCenter);

    auto* user = new QLabel(SessionManager::userRole() + QStringLiteral(" : ") + SessionManager::userNama());
    m_user = user;
    user->setObjectName(QStringLiteral("userLabel"));
    user->setStyleSheet(QStringLiteral("font-weight: bold; color: #212121;"));
    // 16 must equal the spacing constant in fitHeader(), which adds up widths on that assumption.
    row->setSpacing(16);
    row->addWidget(user);

    m_clock = new QLabel;
    m_clock->setObjectName(QStringLiteral("clockLabel"));
    m_clock->setStyleSheet(QStringLiteral("color: #757575;"));
    row->addWidget(m_clock);
    // Called once right away so the clock is not blank until the first timeout.
    refreshClock();
    // The timer is a child of this layout and ends with it; a five-second period keeps the shown
    // minute at most five seconds late.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &BaseLayout::refreshClock);
    timer->start(5000);  // the header must always show the current minute
    return header;
}

void BaseLayout::refreshClock() {
    m_clock->setText(Clock::instance().now().toString(QStringLiteral("dd/MM/yyyy - HH:mm")));
}

void BaseLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Folding is decided before the header is fitted, because fitHeader() reads m_terlipat to know
    // how wide the menu is.
    setTerlipat(event->size().width() < kLipatLebar);
    fitHeader();
}

void BaseLayout::setTerlipat(bool terlipat) {
    // Returns early only when the flag and the menu's actual width both agree already; a matching
    // flag with a wrong width is still applied.
    if (terlipat == m_terlipat && m_menu->width() == (terlipat ? kLebarMenuTerlipat : kLebarMenu))
        return;
    m_terlipat = terlipat;
    m_menu->setFixedWidth(terlipat ? kLebarMenuTerlipat : kLebarMenu);
    m_menu->layout()->setContentsMargins(terlipat ? 8 : 16, 24, terlipat ? 8 : 16, 16);
    // Folded, the brand keeps its first letter and each entry its sign; the name stays as a tooltip.
    m_brand->setText(terlipat ? QStringLiteral("L") : QStringLiteral("LUMERA"));
    m_brand->setAlignment(terlipat ? Qt::AlignHCenter : Qt::AlignLeft);
    m_footer->setVisible(!terlipat);
    // Folded on a short screen the signs stand closer, so every entry fits without a scroll bar.
    for (const MenuButton& entry : m_menuButtons) {
        entry.button->setText(terlipat ? QString() : entry.text);
        QString style = entry.style;
        if (terlipat)
            style.replace(QStringLiteral("padding: 10px 12px"), QStringLiteral("padding: 6px 12px"));
        entry.button->setStyleSheet(style);
    }
}

void BaseLayout::fitHeader() {
    // The title is what the header is for: the online pill, then the clock, then the user give way
    // before it would be cut.
    const int menuWidth = m_terlipat ? kLebarMenuTerlipat : kLebarMenu;
    const QMargins margins = m_header->layout()->contentsMargins();
    const int spacing = 16;
    const int available = width() - menuWidth - margins.left() - margins.right();
    // The titles are stacked, so they take the width of the wider of the two.
    const int titles = qMax(m_title->sizeHint().width(), m_subtitle->sizeHint().width());
    QList<QLabel*> extras{m_online, m_clock, m_user};
    int needed = titles;
    // The count starts as if every extra were shown; a hidden QLabel still reports its size hint,
    // so the sum is the same whether or not the label is visible now.
    for (QLabel* extra : extras)
        needed += spacing + extra->sizeHint().width();
    // Example: with 500 available, a title 200 wide and extras of 80, 110 and 140, the total is
    // 200+96+126+156 = 578. The pill is hidden (578 > 500), which leaves 482, and then the clock
    // and the user both fit.
    for (QLabel* extra : extras) {
        const bool fits = needed <= available;
        extra->setVisible(fits);
        if (!fits)
            needed -= spacing + extra->sizeHint().width();
    }
}
