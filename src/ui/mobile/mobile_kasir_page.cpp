#include "ui/mobile/mobile_kasir_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCrimson = QStringLiteral("#C62828");

QLabel* label(const QString& text, const QString& style, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(style);
    return l;
}

QToolButton* closeSign(const QString& objectName) {
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    b->setText(QStringLiteral("✕"));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

MobileKasirPage::MobileKasirPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mobileKasirPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mobileKasirPage { background: #F5F5F5; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 0);
    body->setSpacing(10);
    body->addWidget(buildPelanggan());
    body->addWidget(buildEntryRow());
    body->addWidget(buildKeranjang(), 1);
    layout->addLayout(body, 1);
    layout->addWidget(buildBottomBar());
    setPelanggan(QString());
}

QWidget* MobileKasirPage::buildHeader() {
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("mobileHeader"));
    header->setStyleSheet(QStringLiteral("#mobileHeader { background: %1; }").arg(kCrimson));
    auto* l = new QVBoxLayout(header);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(2);
    l->addWidget(
        label(QStringLiteral("Lumera"), QStringLiteral("color: white; font-weight: bold; font-size: 18px;")));
    l->addWidget(
        label(QStringLiteral("Kasir: Admin (Shift Pagi)"), QStringLiteral("color: white; font-size: 11px;")));
    return header;
}

QWidget* MobileKasirPage::buildPelanggan() {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);

    m_badge = new QFrame;
    m_badge->setObjectName(QStringLiteral("customerBadge"));
    m_badge->setStyleSheet(QStringLiteral(
        "#customerBadge { background: #FFF59D; border: 1px solid #FBC02D; border-radius: 8px; }"));
    auto* bl = new QHBoxLayout(m_badge);
    bl->setContentsMargins(10, 6, 4, 6);
    bl->addWidget(new QLabel(QStringLiteral("Pelanggan: ")));
    bl->addWidget(new QLabel(QStringLiteral("👑 ")));
    // Plain text: the name is whatever was typed.
    m_badgeName = new QLabel;
    m_badgeName->setObjectName(QStringLiteral("customerBadgeName"));
    m_badgeName->setTextFormat(Qt::PlainText);
    QFont bold = m_badgeName->font();
    bold.setBold(true);
    m_badgeName->setFont(bold);
    bl->addWidget(m_badgeName, 1);
    QToolButton* clear = closeSign(QStringLiteral("clearCustomerButton"));
    connect(clear, &QToolButton::clicked, this, [this] { setPelanggan(QString()); });
    bl->addWidget(clear);
    l->addWidget(m_badge);

    m_searchBox = new QFrame;
    m_searchBox->setObjectName(QStringLiteral("memberSearchBox"));
    m_searchBox->setStyleSheet(QStringLiteral(
        "#memberSearchBox { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"
        " QLineEdit { border: none; }"));
    auto* sl = new QHBoxLayout(m_searchBox);
    sl->setContentsMargins(10, 2, 10, 2);
    sl->addWidget(new QLabel(QStringLiteral("☺")));
    m_searchMember = new QLineEdit;
    m_searchMember->setObjectName(QStringLiteral("memberSearchField"));
    m_searchMember->setPlaceholderText(QStringLiteral("Cari Member..."));
    // The preview looks nobody up: the typed text is the name shown.
    connect(m_searchMember, &QLineEdit::returnPressed, this,
            [this] { setPelanggan(m_searchMember->text()); });
    sl->addWidget(m_searchMember, 1);
    l->addWidget(m_searchBox);
    return box;
}

void MobileKasirPage::setPelanggan(const QString& nama) {
    // An empty Enter holds no name: a badge with nothing in it would say nothing.
    m_namaPelanggan = nama;
    const bool ada = !m_namaPelanggan.isEmpty();
    m_badgeName->setText(m_namaPelanggan);
    m_badge->setVisible(ada);
    m_searchBox->setVisible(!ada);
    if (!ada)
        m_searchMember->clear();
}

QWidget* MobileKasirPage::buildEntryRow() {
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("entryRow"));
    row->setStyleSheet(
        QStringLiteral("#entryRow { background: white; border: 2px solid %1; border-radius: 8px; }"
                       " QLineEdit { border: none; }")
            .arg(kCrimson));
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(8, 4, 4, 4);
    auto* qty = new QLineEdit;
    qty->setObjectName(QStringLiteral("qtyField"));
    qty->setPlaceholderText(QStringLiteral("1"));
    qty->setAlignment(Qt::AlignCenter);
    qty->setInputMethodHints(Qt::ImhDigitsOnly);
    qty->setFixedWidth(40);
    l->addWidget(qty);
    l->addWidget(label(QStringLiteral("PCS"), QStringLiteral("color: #757575; font-weight: bold;")));
    auto* search = new QLineEdit;
    search->setObjectName(QStringLiteral("searchField"));
    search->setPlaceholderText(QStringLiteral("Scan Barcode / Nama..."));
    l->addWidget(search, 1);
    auto* scan = new QToolButton;
    scan->setObjectName(QStringLiteral("scanButton"));
    scan->setText(QStringLiteral("▥"));
    scan->setToolTip(QStringLiteral("Scan"));
    l->addWidget(scan);
    auto* add = new QPushButton(QStringLiteral("+"));
    add->setObjectName(QStringLiteral("addButton"));
    add->setFixedWidth(36);
    add->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 6px;"
                                      " padding: 4px;")
                           .arg(kCrimson));
    l->addWidget(add);
    return row;
}

QWidget* MobileKasirPage::buildKeranjang() {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(
        label(QStringLiteral("KERANJANG BELANJA"), QStringLiteral("font-weight: bold; color: #212121;")));
    title->addStretch();
    auto* clear = new QPushButton(QStringLiteral("Kosongkan"));
    clear->setObjectName(QStringLiteral("clearCartButton"));
    clear->setFlat(true);
    clear->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(kCrimson));
    title->addWidget(clear);
    l->addLayout(title);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("cartList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("cartListBody"));
    list->setStyleSheet(QStringLiteral("#cartListBody { background: transparent; }"));
    auto* ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("sampleCard%1").arg(i));
        card->setStyleSheet(
            QStringLiteral(
                "#sampleCard%1 { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }")
                .arg(i));
        auto* cl = new QHBoxLayout(card);
        auto* text = new QVBoxLayout;
        text->addWidget(label(QStringLiteral("Gula Pasir Kiloan"), QStringLiteral("font-weight: bold;")));
        text->addWidget(label(QStringLiteral("1 PCS x Rp 17.400 (Harga GROSIR)"),
                              QStringLiteral("color: #757575; font-size: 11px;")));
        cl->addLayout(text, 1);
        cl->addWidget(label(QStringLiteral("Rp 17.400"),
                            QStringLiteral("color: %1; font-weight: bold;").arg(kCrimson)));
        cl->addWidget(closeSign(QStringLiteral("removeItemButton%1").arg(i)));
        ll->addWidget(card);
    }
    ll->addStretch();
    scroll->setWidget(list);
    l->addWidget(scroll, 1);
    return box;
}

QWidget* MobileKasirPage::buildBottomBar() {
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setStyleSheet(QStringLiteral("#bottomBar { background: white; border-top: 1px solid #E0E0E0; }"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(16, 10, 16, 10);
    auto* total = new QVBoxLayout;
    total->addWidget(label(QStringLiteral("Total (1 Item)"), QStringLiteral("color: #757575;")));
    total->addWidget(label(QStringLiteral("Rp 17.400"),
                           QStringLiteral("color: %1; font-weight: bold; font-size: 22px;").arg(kCrimson)));
    l->addLayout(total, 1);
    auto* pay = new QPushButton(QStringLiteral("BAYAR ->"));
    pay->setObjectName(QStringLiteral("payButton"));
    pay->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 8px;"
                                      " padding: 12px 20px;")
                           .arg(kCrimson));
    l->addWidget(pay);
    return bar;
}
