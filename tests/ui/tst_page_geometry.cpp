#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/widget/base_layout.h"
#include "core/widget/responsive_layout.h"
#include "routes/main_window.h"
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

}  // namespace

// Every page in the window at a shop's common screen and at a small laptop's: the window keeps the
// size it was given, the title is whole, the named controls can be reached, and the named columns of
// the page's table are shown (at 1366 x 768 without scrolling sideways).
class TestPageGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageFits_data();
    void pageFits();
};

void TestPageGeometry::pageFits_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    struct Page {
        const char* route;
        QStringList controls;
        const char* table;
        QStringList columns;
    };
    const QList<Page> pages{
        {"/kasir",
         {"qtyField", "searchField", "memberButton", "bayarButton", "batalButton", "grandTotalLabel"},
         "",
         {}},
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
        {"/supplier", {"addSupplierButton", "chatButton", "bayarButton"}, "", {}},
        {"/kasbon", {"keteranganField", "nominalPengeluaranField", "simpanPengeluaranButton"}, "", {}},
        {"/analitik",
         {"viewTrenOmsetButton", "viewTopBarangButton", "viewJamSibukButton", "viewTopMemberButton",
          "viewAnalisaKasbonButton", "terapkanFilterButton"},
         "",
         {}},
        {"/laporan",
         {"tutupKasirButton", "laporanOmsetButton", "rugiLabaButton", "stokTipisButton", "kasirFilter",
          "kedaluwarsaButton"},
         "",
         {}},
        {"/data-user", {"addUserButton", "userList"}, "", {}},
        {"/pengaturan", {"simpanButton", "backupDbButton", "restoreDbButton", "importMemberButton"}, "", {}},
    };
    for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
        for (const Page& p : pages) {
            const QString name = QStringLiteral("%1 %2x%3").arg(p.route).arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(name)) << QString::fromLatin1(p.route) << size << p.controls
                                            << QString::fromLatin1(p.table) << p.columns;
        }
    }
}

void TestPageGeometry::pageFits() {
    QFETCH(QString, route);
    QFETCH(QSize, size);
    QFETCH(QStringList, controls);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestEnv env;
    ShopOperations::seedShop();
    SessionManager::loginUser(1, QStringLiteral("Pemilik Toko Maju Jaya"), QStringLiteral("OWNER"));

    MainWindow window(route);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    // No page makes the window wider or taller than the screen it was given.
    QCOMPARE(window.size(), size);

    QWidget* page = window.currentPage();
    if (auto* responsive = qobject_cast<ResponsiveLayout*>(page))
        page = responsive->currentPage();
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

    auto* content = page->findChild<QScrollArea*>(QStringLiteral("contentScroll"));
    QVERIFY(content);
    if (size.width() >= 1366)
        QVERIFY2(!content->horizontalScrollBar()->isVisible(), "the page is wider than the window");

    if (table.isEmpty())
        return;
    auto* view = qobject_cast<QTableView*>(shown(page, table));
    QVERIFY2(view, qPrintable(table));
    QVERIFY2(cut(view).isEmpty(), qPrintable(cut(view)));
    view->horizontalScrollBar()->setValue(0);
    for (const QString& title : columns) {
        const int c = section(view, title);
        QVERIFY2(c >= 0, qPrintable(title));
        QVERIFY2(!view->isColumnHidden(c) && view->columnWidth(c) > 0, qPrintable(title));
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

QTEST_MAIN(TestPageGeometry)
#include "tst_page_geometry.moc"
