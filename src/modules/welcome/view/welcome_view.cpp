/*
 * Builds the first-run page as a row of two halves: a dark green greeting panel and a scrollable
 * form with six text fields and a save button. The button, or Enter in any field, runs
 * _prosesDaftar. That method marks the page busy and passes the typed texts to
 * WelcomeController::simpanRegistrasiAsync. The callback then clears the busy state and either
 * replaces the route with the login page or shows an error while keeping the form filled.
 * resizeEvent hides the panel and tightens the form's margins when the window is narrower than
 * kLebarSempit.
 */
#include "modules/welcome/view/welcome_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/widget/busy_spinner.h"
#include "core/widget/error_dialog.h"
#include "modules/welcome/controller/welcome_controller.h"
#include "routes/navigator.h"

namespace {

// One green is used for the panel, the focused field border and the button. The disabled button
// keeps it too, so the colour does not change while a save runs.
const QString kDarkGreen = QStringLiteral("#1B5E20");
// _setBusy clears the button text during a save and puts this label back afterwards.
const QString kSaveLabel = QStringLiteral("SIMPAN DAN MULAI");

}  // namespace

WelcomeView::WelcomeView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("welcomeView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* panel = new QFrame;
    // Kept so resizeEvent can hide the panel in a narrow window.
    m_panel = panel;
    panel->setObjectName(QStringLiteral("welcomePanel"));
    panel->setStyleSheet(QStringLiteral("#welcomePanel { background: %1; }").arg(kDarkGreen));
    auto* panelCol = new QVBoxLayout(panel);
    panelCol->setContentsMargins(48, 48, 48, 48);
    // Equal stretches above the heading and below the line keep the text vertically centred in the
    // panel.
    panelCol->addStretch(1);
    auto* heading = new QLabel(QStringLiteral("Selamat Datang di Lumera"));
    heading->setObjectName(QStringLiteral("welcomeHeading"));
    heading->setWordWrap(true);
    QFont headingFont = heading->font();
    headingFont.setPointSize(32);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: white;"));
    panelCol->addWidget(heading);
    panelCol->addSpacing(16);
    auto* line = new QLabel(
        QStringLiteral("Aplikasi kasir simpel untuk transaksi toko, catat hutang, dengan harga bertingkat."));
    line->setWordWrap(true);
    QFont lineFont = line->font();
    lineFont.setPointSize(18);
    line->setFont(lineFont);
    line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.75);"));
    panelCol->addWidget(line);
    panelCol->addStretch(1);
    // Stretch factor 1 here and for the scroll area gives the panel and the form equal halves of
    // the width.
    row->addWidget(panel, 1);

    // The form scrolls in a short window rather than squeezing its fields.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the form follows the viewport's size. Scroll bars appear only when
    // the viewport is smaller than the form needs.
    scroll->setWidgetResizable(true);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("welcomeForm"));
    // These rules cover every QLineEdit inside the form, so the fields added below need no style
    // of their own.
    form->setStyleSheet(
        QStringLiteral(
            "#welcomeForm { background: white; }"
            " QLineEdit { border: 1px solid #E0E0E0; border-radius: 8px; padding: 10px 8px; font-size: 14px;"
            " color: #212121; background: white; lineedit-password-character: 8226; }"
            " QLineEdit:focus { border: 2px solid %1; }")
            .arg(kDarkGreen));
    auto* col = new QVBoxLayout(form);
    // Kept so resizeEvent can shrink the margins; 56/40 here match the wide case there.
    m_formLayout = col;
    col->setContentsMargins(56, 40, 56, 40);
    col->setSpacing(6);
    // Paired with the stretch after the button, this centres the fields vertically when the window
    // is taller than the form.
    col->addStretch(1);

    // Appends a bold caption and then its field to the column in call order. The fields therefore
    // stack in the order of the calls below. The returned pointer is what the view keeps.
    auto addField = [col](const QString& label, const QString& name) {
        auto* caption = new QLabel(label);
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
        caption->setStyleSheet(QStringLiteral("color: #212121;"));
        col->addWidget(caption);
        auto* field = new QLineEdit;
        field->setObjectName(name);
        col->addWidget(field);
        return field;
    };
    // Enter in any field saves, as the button does: a new shop fills the form from the keyboard.
    m_namaPemilik = addField(QStringLiteral("Nama Pemilik"), QStringLiteral("namaPemilikField"));
    col->addSpacing(10);
    m_namaToko = addField(QStringLiteral("Nama Toko"), QStringLiteral("namaTokoField"));
    col->addSpacing(10);
    m_alamatToko = addField(QStringLiteral("Alamat Toko"), QStringLiteral("alamatTokoField"));
    col->addSpacing(10);
    m_noWa = addField(QStringLiteral("No. WhatsApp"), QStringLiteral("noWaField"));
    col->addSpacing(10);
    m_noWaBos = addField(QStringLiteral("No. WhatsApp Bos"), QStringLiteral("noWaBosField"));
    auto* note = new QLabel(QStringLiteral("*Bisa disamakan dengan WA Toko"));
    note->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
    col->addWidget(note);
    col->addSpacing(10);
    m_passwordAdmin = addField(QStringLiteral("Password Admin"), QStringLiteral("passwordAdminField"));
    m_passwordAdmin->setEchoMode(QLineEdit::Password);
    col->addSpacing(24);

    m_saveButton = new QPushButton(kSaveLabel);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setFixedHeight(55);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold;"
                       " font-size: 15px; border: none; border-radius: 8px; }"
                       " QPushButton:disabled { background: %1; }")
            .arg(kDarkGreen));
    // The layout sits on the button itself, so the spinner is centred over the button's face.
    // _setBusy empties the text at the same time, so the two never overlap.
    auto* buttonBox = new QHBoxLayout(m_saveButton);
    buttonBox->setContentsMargins(0, 0, 0, 0);
    m_spinner = new BusySpinner(Qt::white, 22);
    // Hidden until _setBusy(true) shows it.
    m_spinner->hide();
    buttonBox->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_saveButton, &QPushButton::clicked, this, &WelcomeView::_prosesDaftar);
    // Enter reaches _prosesDaftar even while the button is disabled; the m_busy check there keeps
    // a second save from starting.
    for (QLineEdit* field : {m_namaPemilik, m_namaToko, m_alamatToko, m_noWa, m_noWaBos, m_passwordAdmin})
        connect(field, &QLineEdit::returnPressed, this, &WelcomeView::_prosesDaftar);
    col->addWidget(m_saveButton);
    col->addStretch(1);

    scroll->setWidget(form);
    row->addWidget(scroll, 1);
    // The first field takes the keyboard: a new shop starts typing at once.
    setFocusProxy(m_namaPemilik);
    // The focus call waits for the next event-loop turn, when the page is on screen. Tying it to
    // the field drops it if the field is destroyed first.
    QTimer::singleShot(0, m_namaPemilik, [this] { m_namaPemilik->setFocus(); });
}

void WelcomeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A narrow window keeps the whole form: the greeting panel gives way, the margins shrink.
    const bool sempit = event->size().width() < kLebarSempit;
    // Example: at width 599 the panel hides and every margin becomes 16; at 600 the panel returns
    // with margins 56 left/right and 40 top/bottom.
    m_panel->setVisible(!sempit);
    m_formLayout->setContentsMargins(sempit ? 16 : 56, sempit ? 16 : 40, sempit ? 16 : 56, sempit ? 16 : 40);
}

// The busy flag, the disabled button and the spinner always change together.
void WelcomeView::_setBusy(bool busy) {
    m_busy = busy;
    m_saveButton->setEnabled(!busy);
    m_saveButton->setText(busy ? QString() : kSaveLabel);
    m_spinner->setVisible(busy);
}

void WelcomeView::_prosesDaftar() {
    // A save already in progress absorbs repeated clicks or Enter presses.
    if (m_busy)
        return;
    _setBusy(true);
    // The texts go as typed; the controller turns an empty password into the initial owner password.
    WelcomeController::simpanRegistrasiAsync(
        this, m_alamatToko->text(), m_namaPemilik->text(), m_namaToko->text(), m_noWa->text(),
        m_noWaBos->text(), m_passwordAdmin->text(), [this](bool ok) {
            // Busy is cleared before either outcome, so after a failure the button works again.
            // `this` is safe to use here because the controller skips done once the view is gone.
            _setBusy(false);
            if (ok) {
                // The return keeps the error dialog from showing after a successful save.
                Navigator::instance().replace(QStringLiteral("/login"));
                return;
            }
            // Silence would leave the owner pressing a dead button; the
            // page keeps what was typed so nothing has to be re-entered.
            ErrorDialog::showError(this, QStringLiteral("Data toko gagal disimpan. Coba lagi."));
        });
}
