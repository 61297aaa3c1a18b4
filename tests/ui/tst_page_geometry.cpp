#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/widget/base_layout.h"
#include "core/widget/kartu_delegate.h"
#include "core/widget/responsive_layout.h"
#include "database/database.h"
#include "database/database_helper.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "routes/main_window.h"
#include "routes/navigator.h"
#include "support/shop_operations.h"
#include "support/test_env.h"

namespace {

// The first widget of that name the user can see, if any.
QWidget* shown(QWidget* root, const QString& name) {
    for (QWidget* w : root->findChildren<QWidget*>(name)) {
        if (w->isVisibleTo(root->window()))
            return w;
    }
    return nullptr;
}

// Whether the user can bring the widget whole into view: every scroll area around it is scrolled to
// it, as a user would, and then no ancestor up to the window cuts any part of it.
QString cut(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(w, 0, 0);
    }
    QCoreApplication::processEvents();
    for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        const QRect inA(w->mapTo(a, QPoint(0, 0)), w->size());
        if (!a->rect().contains(inA))
            return QStringLiteral("%1 cut by %2 (%3,%4 %5x%6 in %7x%8)")
                .arg(w->objectName(),
                     a->objectName().isEmpty() ? a->metaObject()->className() : a->objectName())
                .arg(inA.x())
                .arg(inA.y())
                .arg(inA.width())
                .arg(inA.height())
                .arg(a->width())
                .arg(a->height());
        if (a->isWindow())
            break;
    }
    return {};
}

int section(QTableView* table, const QString& title) {
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        if (table->model()->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    }
    return -1;
}

// Where the style puts a scroll bar's parts for its present value.
QRect scrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

QWidget* pageOf(MainWindow& window) {
    QWidget* page = window.currentPage();
    if (auto* responsive = qobject_cast<ResponsiveLayout*>(page))
        page = responsive->currentPage();
    return page;
}

const QStringList& desktopRoutes() {
    static const QStringList routes{"/kasir",   "/barang",    "/stok",      "/pembelian",
                                    "/member",  "/supplier",  "/kasbon",    "/analitik",
                                    "/laporan", "/data-user", "/pengaturan"};
    return routes;
}

const QList<QSize>& screens() {
    static const QList<QSize> sizes{QSize(1366, 768), QSize(1024, 600), QSize(800, 600)};
    return sizes;
}

}  // namespace

// Every page in the window at a shop's common screen and at a small laptop's: the window keeps the
// size it was given, the title is whole, the named controls can be reached, and the named columns of
// the page's table are shown (at 1366 x 768 without scrolling sideways).
class TestPageGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageFits_data();
    void pageFits();
    void pageSwitchKeepsTheWindowSize_data();
    void pageSwitchKeepsTheWindowSize();
    void sidewaysScrollStartsAtTheLeft_data();
    void sidewaysScrollStartsAtTheLeft();
    void analyticsTabsAndChipsWrap_data();
    void analyticsTabsAndChipsWrap();
    void reportPanelsFitTheirColumn_data();
    void reportPanelsFitTheirColumn();
    void cardButtonsStayInView_data();
    void cardButtonsStayInView();
    void itemDetailFitsItsPanel_data();
    void itemDetailFitsItsPanel();
    void stockCardFitsTheWindow_data();
    void stockCardFitsTheWindow();
};

void TestPageGeometry::pageFits_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("scan");
    struct Page {
        const char* route;
        QStringList controls;
        const char* table;
        QStringList columns;
        const char* scan = "";  // a code scanned first, so the table has a row
    };
    const QList<Page> pages{
        {"/kasir",
         {"qtyField", "searchField", "memberButton", "bayarButton", "batalButton", "grandTotalLabel"},
         "cartTable",
         {"Nama Barang", "Satuan", "Qty", "Harga", "Diskon", "Subtotal"},
         "B001"},
        {"/barang",
         {"searchField", "tambahBaruButton", "totalLabel", "kedaluwarsaButton"},
         "barangTable",
         {"Kode", "Nama Barang", "Stok", "Harga Modal", "Harga Jual"}},
        {"/stok",
         {"masukButton", "keluarButton", "opnameButton", "stokOpnameButton"},
         "riwayatTable",
         {"Tanggal", "Nama Barang", "Qty", "Stok Akhir", "Jenis"}},
        {"/pembelian",
         {"qtyField", "searchField", "supplierCombo", "simpanPembelianButton", "grandTotalLabel",
          "tglKedaluwarsaField", "batchField"},
         "",
         {}},
        {"/member",
         {"searchField", "tambahBaruButton"},
         "memberTable",
         {"No WA (ID)", "Nama Pelanggan", "Total Belanja", "Poin", "Kasbon"}},
        {"/supplier", {"addSupplierButton", "supplierList"}, "", {}},
        {"/kasbon", {"keteranganField", "nominalPengeluaranField", "simpanPengeluaranButton"}, "", {}},
        {"/analitik",
         {"viewTrenOmsetButton", "viewTopBarangButton", "viewJamSibukButton", "viewTopMemberButton",
          "viewAnalisaKasbonButton", "terapkanFilterButton"},
         "",
         {}},
        {"/laporan",
         {"tutupKasirButton", "laporanOmsetButton", "rugiLabaButton", "stokTipisButton", "kasirFilter",
          "kedaluwarsaButton"},
         "riwayatTable",
         {"No Faktur", "Waktu", "Pelanggan", "Total"}},
        {"/data-user", {"addUserButton", "userList"}, "", {}},
        {"/pengaturan", {"simpanButton", "backupDbButton", "restoreDbButton", "importMemberButton"}, "", {}},
    };
    for (const QSize size : screens()) {
        for (const Page& p : pages) {
            const QString name = QStringLiteral("%1 %2x%3").arg(p.route).arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(name))
                << QString::fromLatin1(p.route) << size << p.controls << QString::fromLatin1(p.table)
                << p.columns << QString::fromLatin1(p.scan);
        }
    }
}

void TestPageGeometry::pageFits() {
    QFETCH(QString, route);
    QFETCH(QSize, size);
    QFETCH(QStringList, controls);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QString, scan);
    TestEnv env;
    ShopOperations::seedShop();
    // A morning's sales, for cash and on credit, so that the history and the debtors have rows.
    QRandomGenerator rng(11);
    for (const ShopOperations::Operation& op : ShopOperations::all()) {
        if (QByteArray(op.name) == "penjualan tunai" || QByteArray(op.name) == "penjualan kasbon") {
            for (int i = 0; i < 3; ++i)
                op.run(rng);
        }
    }
    SessionManager::loginUser(1, QStringLiteral("Pemilik Toko Maju Jaya"), QStringLiteral("OWNER"));

    MainWindow window(route);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    // No page makes the window wider or taller than the screen it was given.
    QCOMPARE(window.size(), size);

    QWidget* page = pageOf(window);
    auto* frame = page->findChild<BaseLayout*>();
    QVERIFY(frame);
    // The menu folds to its signs on the small screen and is whole on the large one.
    QCOMPARE(frame->menuTerlipat(), size.width() < BaseLayout::kLipatLebar);

    auto* title = page->findChild<QLabel*>(QStringLiteral("pageTitle"));
    QVERIFY(title && title->isVisible());
    QVERIFY2(title->width() >= title->fontMetrics().horizontalAdvance(title->text()),
             qPrintable(QStringLiteral("%1 < %2").arg(title->width()).arg(title->sizeHint().width())));
    QVERIFY2(cut(title).isEmpty(), qPrintable(cut(title)));

    for (const QString& name : controls) {
        QWidget* w = nullptr;
        QVERIFY2(QTest::qWaitFor([&] { return (w = shown(page, name)) != nullptr; }), qPrintable(name));
        const QString why = cut(w);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // A card list draws its buttons: the last one of a card shows whole inside the list.
    if (auto* cards = qobject_cast<QListView*>(shown(page, QStringLiteral("supplierList")))) {
        QVERIFY(cards->model()->rowCount() > 0);
        auto* delegate = qobject_cast<KartuDelegate*>(cards->itemDelegate());
        const QRect bayar = delegate->tombolRect(cards->visualRect(cards->model()->index(0, 0)),
                                                 QStringLiteral("bayarButton"));
        QVERIFY2(!bayar.isEmpty() && cards->viewport()->rect().contains(bayar),
                 qPrintable(QStringLiteral("bayarButton at %1,%2 of %3 wide")
                                .arg(bayar.left())
                                .arg(bayar.right())
                                .arg(cards->viewport()->width())));
    }

    auto* content = page->findChild<QScrollArea*>(QStringLiteral("contentScroll"));
    QVERIFY(content);
    // Every button on the page, named above or not, can be brought whole into view.
    for (QAbstractButton* button : content->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || qobject_cast<QScrollBar*>(button->parentWidget()))
            continue;
        const QString why = cut(button);
        QVERIFY2(why.isEmpty(), qPrintable(why + QStringLiteral(" \"") + button->text() + QLatin1Char('"')));
    }
    content->horizontalScrollBar()->setValue(0);
    content->verticalScrollBar()->setValue(0);
    if (size.width() >= 1366)
        QVERIFY2(!content->horizontalScrollBar()->isVisible(), "the page is wider than the window");

    if (table.isEmpty())
        return;
    if (!scan.isEmpty()) {
        auto* search = shown(page, QStringLiteral("searchField"));
        QVERIFY(search);
        search->setFocus();
        QTest::keyClicks(search, scan);
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return shown(page, table) != nullptr; }));
    }
    auto* view = qobject_cast<QTableView*>(shown(page, table));
    QVERIFY2(view, qPrintable(table));
    QVERIFY2(cut(view).isEmpty(), qPrintable(cut(view)));
    view->horizontalScrollBar()->setValue(0);
    // The header's titles are bold: each named one must fit its column whole.
    QFont bold = view->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const QString& title : columns) {
        const int c = section(view, title);
        QVERIFY2(c >= 0, qPrintable(title));
        QVERIFY2(!view->isColumnHidden(c) && view->columnWidth(c) > 0, qPrintable(title));
        QVERIFY2(view->columnWidth(c) >= metrics.horizontalAdvance(title) + 4,
                 qPrintable(QStringLiteral("%1 is %2 wide").arg(title).arg(view->columnWidth(c))));
        const int left = view->columnViewportPosition(c);
        const int right = left + view->columnWidth(c);
        if (size.width() >= 1366) {
            // On the shop's screen the column shows whole without scrolling sideways.
            QVERIFY2(left >= 0 && right <= view->viewport()->width(),
                     qPrintable(QStringLiteral("%1 at %2..%3 of %4")
                                    .arg(title)
                                    .arg(left)
                                    .arg(right)
                                    .arg(view->viewport()->width())));
        } else {
            // Smaller, it can be scrolled into view.
            view->scrollTo(view->model()->index(0, c));
            QVERIFY2(view->columnViewportPosition(c) + view->columnWidth(c) <= view->viewport()->width() ||
                         view->columnWidth(c) > view->viewport()->width(),
                     qPrintable(title));
            view->horizontalScrollBar()->setValue(0);
        }
    }
}

void TestPageGeometry::pageSwitchKeepsTheWindowSize_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize size : screens())
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// Going from page to page through the menu, as a shop does all day, never widens the window.
void TestPageGeometry::pageSwitchKeepsTheWindowSize() {
    QFETCH(QSize, size);
    TestEnv env;
    ShopOperations::seedShop();
    SessionManager::loginUser(1, QStringLiteral("Pemilik Toko Maju Jaya"), QStringLiteral("OWNER"));

    MainWindow window(desktopRoutes().first());
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString& route : desktopRoutes().mid(1) + QStringList{"/kasir"}) {
        Navigator::instance().replace(route);
        QCOMPARE(window.currentRoute(), route);
        QTest::qWait(20);
        QVERIFY2(window.size() == size, qPrintable(QStringLiteral("%1 made the window %2x%3")
                                                       .arg(route)
                                                       .arg(window.width())
                                                       .arg(window.height())));
    }
}

void TestPageGeometry::sidewaysScrollStartsAtTheLeft_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("pick");
    // The member table fits until a member's detail takes part of its room.
    QTest::newRow("items") << "/barang"
                           << "barangTable" << false;
    QTest::newRow("members, one chosen") << "/member"
                                         << "memberTable" << true;
}

// A table wider than its view first shows its first columns, and its scroll bar says so: the handle
// sits at the left end, is drawn darker than the groove it runs in, and is as long as the share of
// the table on show.
void TestPageGeometry::sidewaysScrollStartsAtTheLeft() {
    QFETCH(QString, route);
    QFETCH(QString, table);
    QFETCH(bool, pick);
    TestEnv env;
    ShopOperations::seedShop();
    SessionManager::loginUser(1, QStringLiteral("Pemilik Toko Maju Jaya"), QStringLiteral("OWNER"));

    MainWindow window(route);
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    auto* view = qobject_cast<QTableView*>(shown(pageOf(window), table));
    QVERIFY(view);
    if (pick) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 1)).center());
        QTest::qWait(50);
    }
    QScrollBar* bar = view->horizontalScrollBar();
    QVERIFY2(bar->maximum() > bar->minimum(), "the table fits: nothing to scroll");
    QVERIFY(bar->isVisible());

    QCOMPARE(bar->value(), bar->minimum());
    QCOMPARE(view->columnViewportPosition(0), 0);
    QVERIFY(view->columnWidth(0) > 0 && view->columnWidth(0) <= view->viewport()->width());

    const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
    const QRect handle = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    QVERIFY(groove.width() > 0 && handle.width() > 0);
    QVERIFY2(handle.left() - groove.left() <= 2, qPrintable(QStringLiteral("handle at %1 in %2..%3")
                                                                .arg(handle.left())
                                                                .arg(groove.left())
                                                                .arg(groove.right())));
    const double shown = double(bar->pageStep()) / (bar->maximum() - bar->minimum() + bar->pageStep());
    QVERIFY2(qAbs(double(handle.width()) / groove.width() - shown) < 0.05,
             qPrintable(QStringLiteral("handle %1 of %2, table shown %3")
                            .arg(handle.width())
                            .arg(groove.width())
                            .arg(shown)));

    const QImage drawn = bar->grab().toImage();
    const int y = handle.center().y();
    const QColor handleColour = drawn.pixelColor(handle.left() + handle.width() / 2, y);
    const QColor grooveColour = drawn.pixelColor((handle.right() + groove.right()) / 2, y);
    QVERIFY2(
        handleColour.lightness() + 40 < grooveColour.lightness(),
        qPrintable(QStringLiteral("handle %1, groove %2").arg(handleColour.name(), grooveColour.name())));
}

void TestPageGeometry::analyticsTabsAndChipsWrap_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("tab");
    for (const QSize size : {QSize(1024, 600), QSize(800, 600)}) {
        for (const char* tab : {"viewTrenOmsetButton", "viewTopBarangButton", "viewJamSibukButton",
                                "viewTopMemberButton", "viewAnalisaKasbonButton"}) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2x%3").arg(tab).arg(size.width()).arg(size.height())))
                << size << QString::fromLatin1(tab);
        }
    }
}

// On a small screen the chart tabs and the period chips wrap onto more lines: each one is whole and
// on screen as the page opens, with no sideways scrolling, whichever chart is chosen.
void TestPageGeometry::analyticsTabsAndChipsWrap() {
    QFETCH(QSize, size);
    QFETCH(QString, tab);
    TestEnv env;
    ShopOperations::seedShop();
    SessionManager::loginUser(1, QStringLiteral("Pemilik Toko Maju Jaya"), QStringLiteral("OWNER"));

    MainWindow window(QStringLiteral("/analitik"));
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* page = pageOf(window);
    auto* chosen = page->findChild<QAbstractButton*>(tab);
    QVERIFY(chosen);
    chosen->click();
    QTest::qWait(50);

    auto* content = page->findChild<QScrollArea*>(QStringLiteral("contentScroll"));
    QVERIFY(content);
    QVERIFY2(!content->horizontalScrollBar()->isVisible(), "the page scrolls sideways");
    const QStringList names{"viewTrenOmsetButton",
                            "viewTopBarangButton",
                            "viewJamSibukButton",
                            "viewTopMemberButton",
                            "viewAnalisaKasbonButton",
                            "chipHariIni",
                            "chipMingguIni",
                            "chipBulanIni",
                            "chipTahunIni",
                            "chipPilihBebas"};
    for (const QString& name : names) {
        QWidget* w = shown(page, name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(name + QStringLiteral(" is squeezed")));
        const QRect onScreen(w->mapTo(content->viewport(), QPoint(0, 0)), w->size());
        QVERIFY2(content->viewport()->rect().contains(onScreen),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                .arg(name)
                                .arg(onScreen.x())
                                .arg(onScreen.y())
                                .arg(onScreen.width())
                                .arg(onScreen.height())));
        QVERIFY2(cut(w).isEmpty(), qPrintable(cut(w)));
    }
}

void TestPageGeometry::reportPanelsFitTheirColumn_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("button");
    for (const QSize size : screens()) {
        for (const char* button :
             {"laporanOmsetButton", "rugiLabaButton", "stokTipisButton", "shiftKasirButton"}) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2x%3").arg(button).arg(size.width()).arg(size.height())))
                << size << QString::fromLatin1(button);
        }
    }
}

// The reports open beside the history in a narrower column: their titles, chips and figures wrap to
// fit it, so the column never has to be scrolled sideways to read a figure.
void TestPageGeometry::reportPanelsFitTheirColumn() {
    QFETCH(QSize, size);
    QFETCH(QString, button);
    TestEnv env;
    ShopOperations::seedShop();
    SessionManager::loginUser(1, QStringLiteral("Pemilik Toko Maju Jaya"), QStringLiteral("OWNER"));

    MainWindow window(QStringLiteral("/laporan"));
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* page = pageOf(window);
    auto* open = page->findChild<QAbstractButton*>(button);
    QVERIFY(open);
    open->click();
    auto* column = page->findChild<QScrollArea*>(QStringLiteral("detailPanel"));
    QVERIFY(column);
    QVERIFY(QTest::qWaitFor([&] {
        return shown(column, QStringLiteral("panelTitle")) || shown(column, QStringLiteral("panelShift"));
    }));
    QTest::qWait(50);
    QVERIFY2(!column->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("%1 needs %2 of %3")
                            .arg(button)
                            .arg(column->widget()->minimumSizeHint().width())
                            .arg(column->viewport()->width())));
    auto* title = qobject_cast<QLabel*>(shown(column, QStringLiteral("panelTitle")));
    QVERIFY(title);
    QVERIFY2(title->height() >= title->heightForWidth(title->width()), "the report's title is cut");
}

void TestPageGeometry::cardButtonsStayInView_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize size : screens())
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// A debtor's card keeps its buttons in view however long the name: the name is cut, the list never
// grows wider than its column. The window starts at its own size and is then made smaller, as a
// shop does when it puts the program beside another.
void TestPageGeometry::cardButtonsStayInView() {
    QFETCH(QSize, size);
    TestEnv env;
    DatabaseHelper::instance().database().insert(
        QStringLiteral("members"), {{"no_wa", "0812"},
                                    {"nama", "Ibu Sri Wahyuningsih Pemilik Warung Makan Sederhana Barokah"},
                                    {"kategori", "Ecer"},
                                    {"kasbon", 125000.0},
                                    {"created_at", "x"}});

    MainWindow window(QStringLiteral("/kasbon"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(size);
    QTest::qWait(50);
    auto* list = qobject_cast<QListView*>(shown(pageOf(window), QStringLiteral("debtorList")));
    QVERIFY(list);
    QCOMPARE(list->model()->rowCount(), 1);
    QVERIFY2(!list->horizontalScrollBar()->isVisible(), "the cards are wider than their list");
    auto* delegate = qobject_cast<KartuDelegate*>(list->itemDelegate());
    QVERIFY(delegate);
    const QRect card = list->visualRect(list->model()->index(0, 0));
    for (const QString& name : {QStringLiteral("reminderButton"), QStringLiteral("bayarButton")}) {
        const QRect button = delegate->tombolRect(card, name);
        QVERIFY2(!button.isEmpty() && list->viewport()->rect().contains(button),
                 qPrintable(QStringLiteral("%1 at %2..%3 of %4")
                                .arg(name)
                                .arg(button.left())
                                .arg(button.right())
                                .arg(list->viewport()->width())));
    }
    QVERIFY2(cut(list).isEmpty(), qPrintable(cut(list)));
}

void TestPageGeometry::itemDetailFitsItsPanel_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize size : screens())
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// An item's detail opens beside the list in a narrower column: its labels wrap and a long supplier
// name is cut in its box, so the form only scrolls down, never sideways.
void TestPageGeometry::itemDetailFitsItsPanel() {
    QFETCH(QSize, size);
    TestEnv env;
    ShopOperations::seedShop();
    SupplierModel panjang;
    panjang.nama = QStringLiteral("CV Sumber Rejeki Makmur Abadi Sentosa Jaya Sejahtera");
    QVERIFY(SupplierController::instance().addSupplier(panjang));
    SessionManager::loginUser(1, QStringLiteral("Pemilik Toko Maju Jaya"), QStringLiteral("OWNER"));

    MainWindow window(QStringLiteral("/barang"));
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* page = pageOf(window);
    auto* table = qobject_cast<QTableView*>(shown(page, QStringLiteral("barangTable")));
    QVERIFY(table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 1)).center());
    QTest::qWait(50);
    auto* form = qobject_cast<QScrollArea*>(shown(page, QStringLiteral("detailScroll")));
    QVERIFY(form);
    QVERIFY2(!form->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("the form needs %1 of %2")
                            .arg(form->widget()->minimumSizeHint().width())
                            .arg(form->viewport()->width())));
    for (const char* name : {"ubahButton", "hapusButton", "kartuStokButton"}) {
        QWidget* button = shown(page, QString::fromLatin1(name));
        QVERIFY2(button, name);
        QVERIFY2(cut(button).isEmpty(), qPrintable(cut(button)));
    }
}

void TestPageGeometry::stockCardFitsTheWindow_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize size : screens())
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// The stock card is a large dialog: on a small laptop's window it opens no larger than the window, so
// its close button and its table's edges stay on screen.
void TestPageGeometry::stockCardFitsTheWindow() {
    QFETCH(QSize, size);
    TestEnv env;
    ShopOperations::seedShop();
    SessionManager::loginUser(1, QStringLiteral("Pemilik Toko Maju Jaya"), QStringLiteral("OWNER"));

    MainWindow window(QStringLiteral("/barang"));
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* page = pageOf(window);
    auto* table = qobject_cast<QTableView*>(shown(page, QStringLiteral("barangTable")));
    QVERIFY(table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 1)).center());
    auto* open = qobject_cast<QAbstractButton*>(shown(page, QStringLiteral("kartuStokButton")));
    QVERIFY(open);
    open->click();
    QDialog* card = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        card = page->findChild<QDialog*>(QStringLiteral("kartuStokDialog"));
        return card && card->isVisible();
    }));
    // Room is left for the dialog's own title bar above it.
    QVERIFY2(card->width() <= size.width() && card->height() + 30 <= size.height(),
             qPrintable(QStringLiteral("%1x%2 over %3x%4")
                            .arg(card->width())
                            .arg(card->height())
                            .arg(size.width())
                            .arg(size.height())));
    // On the shop's own screen it keeps the room it was designed with.
    if (size.width() >= 1366)
        QCOMPARE(card->size(), QSize(1000, 600));
    card->reject();
}

QTEST_MAIN(TestPageGeometry)
#include "tst_page_geometry.moc"
