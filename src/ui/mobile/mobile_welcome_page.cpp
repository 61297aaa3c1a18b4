/*
 * Builds a fixed welcome screen: a green band with a heading, product line and wrapped tagline,
 * above a form with two captioned text fields and a start button. The constructor connects no
 * signals and keeps no pointer to the fields or the button. The page therefore shows only its
 * layout and text.
 */
#include "ui/mobile/mobile_welcome_page.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kGreen = QStringLiteral("#2E7D32");

// Adds a caption and its line edit to the given layout, caption first, and uses the same caption
// as the placeholder. setBuddy ties the label to the edit, so a mnemonic in the caption would move
// focus there. The constructor ignores the returned edit.
QLineEdit* field(const QString& objectName, QVBoxLayout* layout, const QString& caption) {
    auto* label = new QLabel(caption);
    label->setStyleSheet(QStringLiteral("color: #424242; font-weight: bold;"));
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(caption);
    edit->setStyleSheet(QStringLiteral("padding: 8px; border: 1px solid #BDBDBD; border-radius: 6px;"));
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}
}  // namespace

MobileWelcomePage::MobileWelcomePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mobileWelcomePage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mobileWelcomePage { background: white; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* band = new QFrame;
    band->setObjectName(QStringLiteral("welcomeBand"));
    // The QLabel rule in this sheet reaches only labels inside the band, which turns all three
    // white without styling each one.
    band->setStyleSheet(
        QStringLiteral("#welcomeBand { background: %1; } QLabel { color: white; }").arg(kGreen));
    auto* bl = new QVBoxLayout(band);
    bl->setContentsMargins(24, 32, 24, 28);
    auto* heading = new QLabel(QStringLiteral("Selamat Datang"));
    heading->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: bold;"));
    bl->addWidget(heading);
    auto* product = new QLabel(QStringLiteral("di Lumera"));
    product->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold;"));
    bl->addWidget(product);
    auto* tagline = new QLabel(
        QStringLiteral("Aplikasi kasir simpel untuk transaksi toko, catat hutang, dengan harga bertingkat."));
    tagline->setWordWrap(true);
    bl->addWidget(tagline);
    layout->addWidget(band);

    auto* form = new QVBoxLayout;
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(8);
    field(QStringLiteral("ownerNameField"), form, QStringLiteral("Nama Pemilik"));
    field(QStringLiteral("storeNameField"), form, QStringLiteral("Nama Toko"));
    form->addSpacing(16);
    auto* start = new QPushButton(QStringLiteral("MULAI SEKARANG"));
    start->setObjectName(QStringLiteral("startButton"));
    start->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 8px;"
                                        " padding: 12px;")
                             .arg(kGreen));
    form->addWidget(start);
    // The trailing stretch keeps the fields and button at the top and leaves the spare height
    // below them.
    form->addStretch();
    layout->addLayout(form, 1);
}
