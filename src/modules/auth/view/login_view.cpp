/*
 * Builds the login page: a fixed-width card centred by a grid layout, with its icons painted in
 * code by drawGlyph() in the theme's primary colour. Return in the name field moves focus to the
 * password, and both Return in the password field and the button click go to _prosesLogin(). That
 * method ignores presses while m_busy is set, checks that both fields are filled, turns the button
 * into a spinner and hands the check to LoginController::loginAsync(). The answer arrives in
 * _selesai(), which clears the busy state and then either moves to the cashier route or shows the
 * message and empties the password. showEvent() places the first focus only once.
 */
#include "modules/auth/view/login_view.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/session_manager.h"
#include "core/widget/busy_spinner.h"
#include "core/widget/notice.h"
#include "modules/auth/controller/login_controller.h"
#include "modules/kasir/controller/jam_mundur.h"
#include "routes/navigator.h"

namespace {

enum class Glyph { PointOfSale, Person, Lock, Eye, EyeOff };

// Line icons drawn in code, so the page needs no image files and follows the theme colour.
QPixmap drawGlyph(Glyph glyph, const QColor& color, int size) {
    // A fixed device pixel ratio of 2 keeps the icon sharp on dense screens: a size of 20 gives a
    // 40 x 40 pixel image shown at 20 x 20.
    const qreal dpr = 2.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 64 the factor is 64 / 24, about 2.67, so the grid's far corner (24, 24) lands at
    // (64, 64).
    p.scale(size / 24.0, size / 24.0);  // drawn on a 24 x 24 grid
    QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    switch (glyph) {
        case Glyph::PointOfSale:
            p.setBrush(color);
            p.drawRoundedRect(QRectF(5, 2.5, 14, 7), 1.5, 1.5);  // display
            p.drawRoundedRect(QRectF(3, 11, 18, 10.5), 2, 2);    // body
            // The shapes above are filled in the icon colour; the white rectangles below cut the
            // screen window, the keys and a bottom bar out of them.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(7, 4.5, 10, 3));
            for (int row = 0; row < 2; ++row) {
                for (int col = 0; col < 3; ++col)
                    p.drawRect(QRectF(6.5 + col * 4, 13 + row * 3, 2.5, 1.8));
            }
            p.drawRect(QRectF(6.5, 19, 11, 1.2));
            break;
        case Glyph::Person:
            p.drawEllipse(QPointF(12, 8), 4, 4);
            // Qt arc angles count sixteenths of a degree, so 0 to 180 * 16 draws the upper half of
            // the ellipse as the shoulders.
            p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
            break;
        case Glyph::Lock:
            p.drawRoundedRect(QRectF(5, 10.5, 14, 10.5), 2, 2);
            // The arc's rectangle spans 3.5 to 15.5, so its ends lie at y 9.5; the two short lines
            // join them to the top of the body at 10.5.
            p.drawArc(QRectF(8, 3.5, 8, 12), 0, 180 * 16);
            p.drawLine(QPointF(8, 9.5), QPointF(8, 10.5));
            p.drawLine(QPointF(16, 9.5), QPointF(16, 10.5));
            break;
        case Glyph::Eye:
        case Glyph::EyeOff: {
            // Two quadratic curves through the corners (2, 12) and (22, 12) make the almond
            // outline; EyeOff is the same eye with a diagonal stroke across it.
            QPainterPath eye;
            eye.moveTo(2, 12);
            eye.quadTo(12, 2, 22, 12);
            eye.quadTo(12, 22, 2, 12);
            p.drawPath(eye);
            p.drawEllipse(QPointF(12, 12), 3, 3);
            if (glyph == Glyph::EyeOff)
                p.drawLine(QPointF(4, 4), QPointF(20, 20));
            break;
        }
    }
    return pm;
}

QLabel* fieldLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #212121;"));
    return label;
}

// %1 is filled with the primary colour when the page is built, so the focus border follows the
// theme.
const QString kFieldStyle = QStringLiteral(
    "QLineEdit { border: 1px solid #E0E0E0; border-radius: 8px; padding: 10px 8px; background: white;"
    " color: #212121; font-size: 14px; lineedit-password-character: 8226; }"
    " QLineEdit:focus { border: 2px solid %1; }"
    " QLineEdit:read-only { background: #F5F5F5; }");

}  // namespace

LoginView::LoginView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loginView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColor::kBackground);
    setPalette(pal);

    const QColor primary = AppColor::primary();

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("loginCard"));
    card->setFixedWidth(400);
    card->setStyleSheet(
        QStringLiteral("#loginCard { background: white; border: 1px solid #E0E0E0;"
                       " border-radius: 16px; }"));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(32, 32, 32, 32);
    col->setSpacing(8);

    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("loginIcon"));
    icon->setPixmap(drawGlyph(Glyph::PointOfSale, primary, 64));
    icon->setAlignment(Qt::AlignCenter);
    col->addWidget(icon);

    auto* brand = new QLabel(QStringLiteral("LUMERA"));
    brand->setObjectName(QStringLiteral("brandLabel"));
    QFont brandFont = brand->font();
    brandFont.setPointSize(28);
    brandFont.setWeight(QFont::Black);
    brandFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    brand->setFont(brandFont);
    brand->setAlignment(Qt::AlignCenter);
    brand->setStyleSheet(QStringLiteral("color: %1;").arg(primary.name()));
    col->addWidget(brand);

    auto* intro = new QLabel(QStringLiteral("Silakan login untuk memulai shift Anda"));
    intro->setAlignment(Qt::AlignCenter);
    intro->setStyleSheet(QStringLiteral("color: #757575;"));
    col->addWidget(intro);
    col->addSpacing(20);

    const QString fieldStyle = kFieldStyle.arg(primary.name());
    const QColor grey = AppColor::kTextGrey;

    col->addWidget(fieldLabel(QStringLiteral("Username")));
    // Every account signs in here; the name of the last one on this computer is filled in, since the
    // same person usually opens the till.
    m_username = new QLineEdit(SessionManager::lastUsername());
    m_username->setObjectName(QStringLiteral("usernameField"));
    m_username->setPlaceholderText(QStringLiteral("admin"));
    m_username->setStyleSheet(fieldStyle);
    connect(m_username, &QLineEdit::returnPressed, this,
            [this] { m_password->setFocus(Qt::TabFocusReason); });
    m_username->addAction(QIcon(drawGlyph(Glyph::Person, grey, 20)), QLineEdit::LeadingPosition);
    col->addWidget(m_username);
    auto* hint = new QLabel(QStringLiteral("*Username bawaan adalah admin"));
    QFont hintFont = hint->font();
    hintFont.setPointSizeF(hintFont.pointSizeF() * 0.85);
    hint->setFont(hintFont);
    hint->setStyleSheet(QStringLiteral("color: #757575;"));
    col->addWidget(hint);
    col->addSpacing(12);

    col->addWidget(fieldLabel(QStringLiteral("Password")));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setStyleSheet(fieldStyle);
    m_password->addAction(QIcon(drawGlyph(Glyph::Lock, grey, 20)), QLineEdit::LeadingPosition);
    // The action starts without an icon; _setHidePassword(true) below sets the icon and the echo
    // mode, and it must run after m_eyeToggle is assigned.
    m_eyeToggle = m_password->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eyeToggle->setObjectName(QStringLiteral("eyeToggle"));
    connect(m_eyeToggle, &QAction::triggered, this, [this] { _setHidePassword(!m_hidePassword); });
    connect(m_password, &QLineEdit::returnPressed, this, &LoginView::_prosesLogin);
    col->addWidget(m_password);
    _setHidePassword(true);
    col->addSpacing(24);

    m_loginButton = new QPushButton(QStringLiteral("LOGIN"));
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setFixedHeight(50);
    m_loginButton->setCursor(Qt::PointingHandCursor);
    m_loginButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold;"
                       " font-size: 15px; border: none; border-radius: 8px; }"
                       " QPushButton:disabled { background: %1; }")
            .arg(primary.name()));
    // The layout sits on the button itself, so the spinner is centred over it; _setBusy() empties
    // the text at the same time so only the spinner shows.
    auto* buttonBox = new QHBoxLayout(m_loginButton);
    buttonBox->setContentsMargins(0, 0, 0, 0);
    m_spinner = new BusySpinner(Qt::white, 22);
    m_spinner->hide();
    buttonBox->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginView::_prosesLogin);
    col->addWidget(m_loginButton);

    const QString jam = JamMundur::peringatan();
    if (!jam.isEmpty()) {
        auto* warning = new QLabel(jam);
        warning->setObjectName(QStringLiteral("jamMundurLabel"));
        warning->setWordWrap(true);
        warning->setStyleSheet(
            QStringLiteral("background: #FFEBEE; color: #C62828; font-weight: bold;"
                           " border-radius: 8px; padding: 8px;"));
        // Index 3 follows the icon, brand and intro labels and comes before the spacing item, so
        // the warning shows just under the intro.
        col->insertWidget(3, warning);
    }

    auto* outer = new QGridLayout(this);
    outer->addWidget(card, 0, 0, Qt::AlignCenter);
}

void LoginView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without this flag the focus would be moved again each time the page is shown anew.
    if (m_focusGiven)
        return;
    m_focusGiven = true;
    // After the first frame, so the window's own focus handling does not take it away again. With a
    // name filled in only the password is left to type.
    QLineEdit* field = m_username->text().trimmed().isEmpty() ? m_username : m_password;
    // The field is the timer's context, so the call is dropped if the field is destroyed before it
    // runs.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

void LoginView::_setHidePassword(bool hide) {
    m_hidePassword = hide;
    m_password->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    m_eyeToggle->setIcon(QIcon(drawGlyph(hide ? Glyph::EyeOff : Glyph::Eye, AppColor::kTextGrey, 20)));
}

void LoginView::_setBusy(bool busy) {
    m_busy = busy;
    m_loginButton->setEnabled(!busy);
    m_loginButton->setText(busy ? QString() : QStringLiteral("LOGIN"));
    m_spinner->setVisible(busy);
}

void LoginView::_prosesLogin() {
    // Return and the button both land here, so this guard alone stops a second check while one is
    // running.
    if (m_busy)
        return;
    const QString username = m_username->text().trimmed();
    // The password is trimmed too, matching the trim applied when the owner password is reset.
    const QString password = m_password->text().trimmed();
    // A missing field only shows the message; busy state and loginStarted are left untouched.
    if (username.isEmpty() || password.isEmpty()) {
        _tampilkanPesan(QStringLiteral("Username dan Password wajib diisi!"));
        return;
    }
    _setBusy(true);
    Q_EMIT loginStarted();
    // The answer comes back on this thread; if the page is closed first it is dropped with it.
    LoginController::instance().loginAsync(this, username, password,
                                           [this](const LoginResult& result) { _selesai(result); });
}

void LoginView::_selesai(const LoginResult& result) {
    // Busy is cleared first, so the button is usable again whatever the result.
    _setBusy(false);
    if (result.status) {
        Navigator::instance().replace(QStringLiteral("/kasir"));
        return;
    }
    _tampilkanPesan(result.pesan);
    // Only the password is cleared; the typed user name stays for the next attempt.
    m_password->clear();
    m_password->setFocus(Qt::OtherFocusReason);
}

void LoginView::_tampilkanPesan(const QString& text) {
    Notice::error(this, text);
}
