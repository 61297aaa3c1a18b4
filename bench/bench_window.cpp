// What the user sees on a shop of a real shape (100 000 items, a quarter of the members owing kasbon,
// sales with a long tail over the catalogue, four cashiers, five years): the real pages on the
// offscreen platform, timed from the action to the last new picture, with the longest time the window
// thread went without answering (a timer ticking every 16 ms on it, as bench_stall does) and the
// resident memory the page added. Beside each row, its anchor from the same run: the query alone, on
// the window thread. Arguments: [years] [sales per day] [folder: the file is kept there and reused]
// [parts: a comma list of start,kasbon,analitik,laporan,stok,simpan,tur; all without it].
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "../tests/support/laporan_referensi.h"
#include "bench_shop.h"
#include "bench_timing.h"
#include "core/widget/rentang_tanggal_dialog.h"
#include "database/database_helper.h"
#include "database/read_worker.h"
#include "modules/analitik/view/analitik_view.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasbon/view/kasbon_view.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/view/kasir_view.h"
#include "modules/laporan/controller/barang_harian.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/perubahan_data.h"
#include "modules/laporan/view/laporan_view.h"
#include "modules/member/controller/member_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/stok/model/riwayat_stok_list_model.h"
#include "modules/stok/view/stok_view.h"
#include "repository/barang_repository.h"
#include "repository/member_repository.h"
#include "repository/riwayat_stok_repository.h"
#include "routes/main_window.h"
#include "routes/navigator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QTextStream out(stdout);

double rssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Which kind of memory the resident figure is made of: the heap, or pages of files mapped in.
QString rincianRss() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    QStringList parts;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:") || line.startsWith("RssFile:"))
            parts << QStringLiteral("%1 %2 MB")
                         .arg(QString::fromLatin1(line.left(line.indexOf(':'))))
                         .arg(
                             line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024.0,
                             0, 'f', 1);
#if defined(__GLIBC__)
    const auto m = mallinfo2();
    parts << QStringLiteral("heap in use %1 MB, free kept %2 MB")
                 .arg((m.uordblks + m.hblkhd) / 1048576.0, 0, 'f', 1)
                 .arg(m.fordblks / 1048576.0, 0, 'f', 1);
#endif
    return parts.join(QStringLiteral(", "));
}

// Notes when any widget last painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QElapsedTimer* clock) : m_clock(clock) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    qint64 first = 0;
    qint64 last = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            last = m_clock->nsecsElapsed();
            if (!first)
                first = last;
        }
        return false;
    }

private:
    QElapsedTimer* m_clock;
};

struct Hasil {
    double stallMs = 0;       // longest gap between two ticks on the window thread
    double readyMs = 0;       // from the action until what was waited for is there
    double firstPaintMs = 0;  // from the action to the first picture
    double lastPaintMs = 0;   // from the action to the last picture
    double rssMb = 0;         // resident memory added
};

// Runs act, waits until done holds, then until nothing has painted for 300 ms (animations included).
Hasil ukur(
    const std::function<void()>& act, const std::function<bool()>& done = [] { return true; }) {
    QElapsedTimer clock;
    clock.start();
    PaintWatch paints(&clock);
    qint64 last = clock.nsecsElapsed();
    qint64 maxGap = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        maxGap = std::max(maxGap, now - last);
        last = now;
    });
    const double rss0 = rssMb();
    tick.start(16);
    act();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 ready = clock.nsecsElapsed();
    while (clock.nsecsElapsed() - std::max(paints.last, ready) < 300 * 1000000LL &&
           clock.nsecsElapsed() - ready < 5000 * 1000000LL)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    maxGap = std::max(maxGap, clock.nsecsElapsed() - last);
    Hasil h;
    h.firstPaintMs = paints.first / 1e6;
    h.readyMs = ready / 1e6;
    h.stallMs = maxGap / 1e6;
    h.lastPaintMs = std::max(paints.last, ready) / 1e6;
    h.rssMb = rssMb() - rss0;
    return h;
}

void baris(const QString& what, const Hasil& h, double anchor) {
    out << QStringLiteral(
               "  %1 first paint %6 ms  ready %7 ms  last paint %2 ms  stall %3 ms  memory %4 MB   query "
               "alone "
               "%5 ms\n")
               .arg(what, -36)
               .arg(h.lastPaintMs, 7, 'f', 1)
               .arg(h.stallMs, 6, 'f', 1)
               .arg(h.rssMb, 6, 'f', 1)
               .arg(anchor, 7, 'f', 1)
               .arg(h.firstPaintMs, 7, 'f', 1)
               .arg(h.readyMs, 7, 'f', 1);
    out.flush();
}

void lepas() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Runs a read on the read worker and waits for it, as a page hands it over.
void diWorker(const std::function<void()>& work) {
    PerubahanData::catat();
    ReadWorker::instance()
        .run<bool>(std::make_shared<ReadWorker::Job>(),
                   [work] {
                       work();
                       return true;
                   })
        .waitForFinished();
}

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// The same benchmark builds on the program before its window-level work (to compare): what that one
// lacks is reached through the page's widgets.
bool memuatKatalog(QWidget* page) {
    auto* label = page ? page->findChild<QLabel*>(QStringLiteral("katalogMemuatLabel")) : nullptr;
    return label && !label->isHidden();
}

int jumlahRiwayat(QWidget* page) {
    return page->findChild<QTableView*>(QStringLiteral("riwayatTable"))->model()->rowCount();
}

// "Pilih Tanggal" with the range picker answered as a user would.
void pilihRentang(LaporanView* view, const QDate& awal, const QDate& akhir) {
    QTimer::singleShot(0, view, [=] {
        for (auto* d : view->findChildren<RentangTanggalDialog*>()) {
            d->findChild<QDateEdit*>(QStringLiteral("tanggalAwalEdit"))->setDate(awal);
            d->findChild<QDateEdit*>(QStringLiteral("tanggalAkhirEdit"))->setDate(akhir);
            d->accept();
        }
    });
    view->_aturFilterTanggal(QStringLiteral("Pilih Tanggal"));
}

void riwayatSaja(const QString& awal, const QString& akhir) {
#if __has_include("modules/laporan/controller/riwayat_periode.h")
    LaporanController::instance().getRiwayat(awal, akhir, QStringLiteral("Semua Kasir"));
#else
    LaporanController::instance().getTransaksiList(awal, akhir, QStringLiteral("Semua Kasir"));
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const DemoShop::Options o = benchShop(argc, argv, dir.path());
    const QString folder = qEnvironmentVariable("LUMERA_DATA_DIR");
    Database& db = keptBenchShop(o, out);
    out << QStringLiteral("%1 items, %2 members of whom %3 owe kasbon, %4 sales, %5 ledger rows\n")
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM barang")).toLongLong())
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM members")).toLongLong())
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM members WHERE kasbon > 0")).toLongLong())
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaksi")).toLongLong())
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM riwayat_stok")).toLongLong());
    {
        const Hasil idle = ukur([] {}, [] { return true; });
        out << QStringLiteral("Idle window: longest gap %1 ms (the machine's own noise)\n")
                   .arg(idle.stallMs, 0, 'f', 1);
    }
    auto& lc = LaporanController::instance();
    const QDate awal(o.lastDay.year(), 1, 1), akhir(o.lastDay.year(), 12, 31);
    const QStringList bagian =
        argc > 4 ? QString::fromLatin1(argv[4]).split(QLatin1Char(',')) : QStringList();
    auto jalankan = [&](const char* part) {
        return bagian.isEmpty() || bagian.contains(QLatin1String(part));
    };

    // The cashier's start: the window with its page, from nothing read to the first picture, on this
    // shop and on an empty one.
    auto start = [&](const QString& label) {
        BarangController::instance().reset();
        MemberController::instance().reset();
        std::unique_ptr<MainWindow> w;
        KasirView* page = nullptr;
        const Hasil h = ukur(
            [&] {
                w = std::make_unique<MainWindow>(QStringLiteral("/kasir"));
                w->show();
            },
            [&] { return w->isVisible(); });
        page = w->findChild<KasirView*>();
        QElapsedTimer ready;
        ready.start();
        while (memuatKatalog(page))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double anchor = medianMs(1, [] {
            BarangController::instance().reset();
            BarangController::instance().loadBarang();
            KasirController::instance().searchIndex().ensureBuilt();
        });
        baris(label, h, anchor);
        out << QStringLiteral("    catalogue and index in after a further %1 ms\n")
                   .arg(ready.nsecsElapsed() / 1e6, 0, 'f', 1);
        w.reset();
        lepas();
        return h.firstPaintMs;
    };
    if (jalankan("start")) {
        out << "Start to a visible cashier window (catalogue and index follow on the read worker):\n";
        // The first window of the process also pays Qt's own first use (styles, fonts, icons), which a
        // second window does not: it is shown, and the shop is compared with the empty one after it.
        start(QStringLiteral("this shop, first window"));
        const double besar = start(QStringLiteral("this shop"));
        {
            QTemporaryDir kosong;
            DatabaseHelper::instance().close();
            qputenv("LUMERA_DATA_DIR", kosong.path().toUtf8());
            DatabaseHelper::instance().database();
            const double kecil = start(QStringLiteral("an empty shop"));
            out << QStringLiteral("    ratio %1\n").arg(besar / std::max(kecil, 0.1), 0, 'f', 2);
            DatabaseHelper::instance().close();
            qputenv("LUMERA_DATA_DIR", folder.toUtf8());
        }
        DatabaseHelper::instance().database();
    }

    if (jalankan("kasbon")) {
        out << "KASBON page:\n";
        const double anchor = medianMs(3, [] { MemberController::instance().loadMembers(); });
        std::unique_ptr<KasbonView> view;
        baris(QStringLiteral("open"), ukur([&] {
                  view = std::make_unique<KasbonView>();
                  view->resize(1366, 768);
                  view->show();
              }),
              anchor);
        baris(QStringLiteral("leave"), ukur([&] {
                  view.reset();
                  lepas();
              }),
              0);
    }

    if (jalankan("analitik")) {
        out << "Analytics, \"Analisa Kasbon\" and the year views:\n";
        auto view = std::make_unique<AnalitikView>();
        view->resize(1366, 768);
        view->show();
        auto siap = [&] { return !view->sedangMemuat(); };
        ukur([] {}, siap);
        const double kasbon = medianMs(3, [&] { lc.getAnalisaKasbon(); });
        baris(QStringLiteral("Analisa Kasbon: open"),
              ukur([&] { view->pilihChart(QStringLiteral("Analisa Kasbon")); }, siap), kasbon);
        baris(QStringLiteral("Analisa Kasbon: Tahun Ini"),
              ukur([&] { view->_aturFilterTanggal(QStringLiteral("Tahun Ini")); }, siap), kasbon);
        baris(QStringLiteral("Analisa Kasbon: Bulan Ini"),
              ukur([&] { view->_aturFilterTanggal(QStringLiteral("Bulan Ini")); }, siap), kasbon);
        const QList<std::pair<QString, std::function<void()>>> tahunan{
            {QStringLiteral("Tren Omset"), [&] { lc.getTrenOmset(iso(awal), iso(akhir)); }},
            {QStringLiteral("Top 10 Barang"),
             [&] { lc.getTopBarang(iso(awal), iso(akhir), QStringLiteral("qty")); }},
            {QStringLiteral("Jam Sibuk"), [&] { lc.getJamSibuk(iso(awal), iso(akhir)); }},
            {QStringLiteral("Top Member"),
             [&] { lc.getTopMember(iso(awal), iso(akhir), QStringLiteral("nominal")); }},
        };
        double afreshTop = 0;
        for (const auto& [name, query] : tahunan) {
            view->_aturFilterTanggal(QStringLiteral("Bulan Ini"));
            ukur([&] { view->pilihChart(name); }, siap);
            baris(name + QStringLiteral(": Tahun Ini"),
                  ukur([&] { view->_aturFilterTanggal(QStringLiteral("Tahun Ini")); }, siap),
                  medianMs(3, query));
            if (name == QLatin1String("Top 10 Barang")) {
                // The same when the items' sums per day are not kept (the page opened a moment ago, or
                // a write dropped them): the year's lines are read on the worker while the user waits.
                view->_aturFilterTanggal(QStringLiteral("Bulan Ini"));
                ukur([] {}, siap);
                const double afresh = medianMs(3, [&] {
                    BarangHarian::lepas();
                    query();
                });
                BarangHarian::lepas();
                baris(name + QStringLiteral(": Tahun Ini, sums afresh"),
                      ukur([&] { view->_aturFilterTanggal(QStringLiteral("Tahun Ini")); }, siap), afresh);
                afreshTop = afresh;
            }
        }
        {
            // The same asked the moment the page opens: the page's own warm-up is reading the year's
            // lines on the worker, and the request waits for it there.
            view.reset();
            lepas();
            diWorker([] {});
            baris(QStringLiteral("Top 10 Barang: Tahun Ini as the page opens"),
                  ukur(
                      [&] {
                          view = std::make_unique<AnalitikView>();
                          view->resize(1366, 768);
                          view->show();
                          view->pilihChart(QStringLiteral("Top 10 Barang"));
                          view->_aturFilterTanggal(QStringLiteral("Tahun Ini"));
                      },
                      siap),
                  afreshTop);
        }
        baris(QStringLiteral("leave"), ukur([&] {
                  view.reset();
                  lepas();
              }),
              0);
    }

    if (jalankan("laporan")) {
        // The start above closes and opens the file again: the reference held before is gone.
        Database& db = DatabaseHelper::instance().database();
        out << "Reports, a whole year (history and the report panel):\n";
        {
            // What the window does once it is up (and a report page when it opens): this year's profit
            // figures read on the worker, behind anything queued there. Done when a job after it runs.
            auto selesai = std::make_shared<std::atomic<bool>>(false);
            baris(QStringLiteral("this year prepared on the read worker"),
                  ukur(
                      [&] {
                          lc.siapkanTahunIni();
                          ReadWorker::instance().run<bool>(std::make_shared<ReadWorker::Job>(), [selesai] {
                              selesai->store(true);
                              return true;
                          });
                      },
                      [&] { return selesai->load(); }),
                  0);
        }
        for (const QString& laporan : {QStringLiteral("Laporan Omset"), QStringLiteral("Rugi Laba")}) {
            auto view = std::make_unique<LaporanView>();
            view->resize(1366, 768);
            view->show();
            auto siap = [&] { return !view->sedangMemuat(); };
            ukur([&] { view->pilihLaporan(laporan); }, siap);
            {
                // The first year this program run is asked for: nothing of it is kept yet.
                auto angkaPertama = [&] {
                    for (QLabel* l : view->findChildren<QLabel*>(QStringLiteral("omsetValue")))
                        if (l->isVisible())
                            return true;
                    return false;
                };
                baris(laporan + QStringLiteral(": panel figures, first time"),
                      ukur([&] { pilihRentang(view.get(), awal, akhir); }, angkaPertama), 0);
                pilihRentang(view.get(), o.lastDay, o.lastDay);
                ukur([] {}, siap);
            }
            // The page reads on the read worker: so do its anchors, on the same connection and with what
            // that connection keeps between reads.
            // The revenue panel reads revenue alone; the profit panel reads the cost of every line too.
            auto angkaPanel = [&] {
                if (laporan == QLatin1String("Rugi Laba"))
                    lc.getLaporanOmsetLaba(iso(awal), iso(akhir));
                else
                    lc.getLaporanOmset(iso(awal), iso(akhir));
            };
            const double anchor = medianMs(3, [&] {
                diWorker([&] {
                    angkaPanel();
                    riwayatSaja(iso(awal), iso(akhir));
                });
            });
            const double panelAlone = medianMs(3, [&] { diWorker(angkaPanel); });
            // The panel's figures come first: timed until they are on screen (the previous panel's labels
            // are hidden at once), then until the history is there too.
            auto angka = [&] {
                for (QLabel* l : view->findChildren<QLabel*>(QStringLiteral("omsetValue")))
                    if (l->isVisible())
                        return true;
                return false;
            };
            const Hasil panel = ukur([&] { pilihRentang(view.get(), awal, akhir); }, angka);
            baris(laporan + QStringLiteral(": panel figures"), panel, panelAlone);
            if (laporan == QLatin1String("Rugi Laba")) {
                // The statements as first written, on the window thread: what the figures must equal.
                const QVariantList args{iso(awal), iso(akhir)};
                const double referensi = medianMs(3, [&] {
                    db.rawQuery(QString::fromLatin1(LaporanReferensi::kOmset), args);
                    db.scalar(QString::fromLatin1(LaporanReferensi::kHpp), args);
                    db.scalar(QString::fromLatin1(LaporanReferensi::kTotalExp), args);
                });
                out << QStringLiteral("    the three first-form statements alone %1 ms\n")
                           .arg(referensi, 0, 'f', 1);
                // A sale through the program's own connection, then the year again: only its day is read.
                const qint64 idBarang = db.scalar(QStringLiteral("SELECT MAX(id) FROM barang")).toLongLong();
                const QString waktu = iso(o.lastDay) + QStringLiteral("T19:59:59.000");
                db.transaction([&] {
                    const qint64 id = db.insert(QStringLiteral("transaksi"),
                                                {{QStringLiteral("no_faktur"), QStringLiteral("N-BENCH")},
                                                 {QStringLiteral("tanggal"), waktu},
                                                 {QStringLiteral("total_item"), 5},
                                                 {QStringLiteral("total_qty"), 5.0},
                                                 {QStringLiteral("grand_total"), 5000.0},
                                                 {QStringLiteral("bayar"), 5000.0},
                                                 {QStringLiteral("kembalian"), 0.0},
                                                 {QStringLiteral("created_at"), waktu}});
                    for (int i = 0; i < 5; ++i)
                        db.insert(QStringLiteral("detail_transaksi"),
                                  {{QStringLiteral("id_transaksi"), id},
                                   {QStringLiteral("id_barang"), idBarang - i},
                                   {QStringLiteral("qty"), 1.0},
                                   {QStringLiteral("satuan"), QStringLiteral("Pcs")},
                                   {QStringLiteral("harga_jual"), 1000.0},
                                   {QStringLiteral("subtotal"), 1000.0},
                                   {QStringLiteral("pengali"), 1.0}});
                });
                pilihRentang(view.get(), o.lastDay, o.lastDay);
                ukur([] {}, siap);
                const Hasil setelahJual = ukur([&] { pilihRentang(view.get(), awal, akhir); }, angka);
                baris(QStringLiteral("Rugi Laba: figures after a sale"), setelahJual, referensi);
            }
            pilihRentang(view.get(), o.lastDay, o.lastDay);
            ukur([] {}, siap);
            const Hasil semua = ukur([&] { pilihRentang(view.get(), awal, akhir); }, siap);
            baris(laporan + QStringLiteral(": figures and history"), semua, anchor);
            if (laporan == QLatin1String("Rugi Laba")) {
                // Taken away only now: a delete behind the program's back makes it read every day again,
                // which no shop's own work does between two looks at a report.
                db.execute(
                    QStringLiteral("DELETE FROM detail_transaksi WHERE id_transaksi IN (SELECT id FROM "
                                   "transaksi WHERE no_faktur = 'N-BENCH')"));
                db.execute(QStringLiteral("DELETE FROM transaksi WHERE no_faktur = 'N-BENCH'"));
            }
            out << QStringLiteral("    %1 history rows on show\n").arg(jumlahRiwayat(view.get()));
            baris(QStringLiteral("leave"), ukur([&] {
                      view.reset();
                      lepas();
                  }),
                  0);
        }
    }

    if (jalankan("stok")) {
        out << "Stock page, the movement list scrolled down to row 100 000:\n";
        auto view = std::make_unique<StokView>();
        view->resize(1366, 768);
        view->show();
        ukur([] {}, [] { return true; });
        auto* table = view->findChild<QTableView*>(QStringLiteral("riwayatTable"));
        QAbstractItemModel* model = table->model();
        const double anchor = medianMs(1, [] {
            std::optional<qint64> before;
            for (int read = 0; read < 100000;) {
                const auto page = RiwayatStokRepository::instance().getMovementsBefore(
                    before, RiwayatStokListModel::kPageSize);
                if (page.isEmpty())
                    break;
                read += int(page.size());
                before = page.last().id;
            }
        });
        const Hasil h = ukur([&] {},
                             [&] {
                                 if (model->rowCount() >= 100000 || !model->canFetchMore({}))
                                     return true;
                                 table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
                                 return false;
                             });
        const int target = std::min(100000, model->rowCount()) - 1;
        table->scrollTo(model->index(target, 0), QAbstractItemView::PositionAtTop);
        const int top = table->rowAt(0);
        model->fetchMore({});
        QCoreApplication::processEvents();
        baris(QStringLiteral("scroll to the end of 100 000 rows"), h, anchor);
        out << QStringLiteral("    first row on screen %1, after one more page %2\n")
                   .arg(top)
                   .arg(table->rowAt(0));
        baris(QStringLiteral("leave"), ukur([&] {
                  view.reset();
                  lepas();
              }),
              0);
    }

#if defined(__GLIBC__)
    // What the cashier keeps for the whole session, each piece weighed on the heap as it is built
    // (a list's own block included), with the size of one item as the program holds it.
    if (jalankan("simpan")) {
        auto heapMb = [] {
            const auto m = mallinfo2();
            return double(m.uordblks + m.hblkhd) / 1048576.0;
        };
        lepas();
        const double h0 = heapMb();
        KasirController::Katalog k = KasirController::bacaKatalog(true, true);
        const double hSemua = heapMb();
        const qsizetype n = k.items ? k.items->size() : 0;
        k.index = {};
        const double hTanpaIndeks = heapMb();
        k.members.reset();
        const double hBarang = heapMb();
        out << "Kept by the cashier for the whole session (heap):\n";
        out << QStringLiteral(
                   "  catalogue of %1 items %2 MB (%3 bytes an item), search index %4 MB, members %5 MB\n")
                   .arg(n)
                   .arg(hBarang - h0, 0, 'f', 1)
                   .arg(n ? (hBarang - h0) * 1048576.0 / double(n) : 0, 0, 'f', 0)
                   .arg(hSemua - hTanpaIndeks, 0, 'f', 1)
                   .arg(hTanpaIndeks - hBarang, 0, 'f', 1);
        // The bench shop's items have no update time and share one creation time; a shop's own items
        // each have both, and those texts are kept per item.
        if (k.items) {
            const double hSebelum = heapMb();
            KatalogBarang berwaktu;
            berwaktu.reserve(n);
            const QDateTime mulai(QDate(2021, 1, 1), QTime(8, 0));
            for (qsizetype i = 0; i < n; ++i) {
                BarangModel b = k.items->at(i);
                b.createdAt = mulai.addSecs(i * 97).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                b.updatedAt = mulai.addSecs(i * 131 + 86400).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                berwaktu.append(b);
            }
            berwaktu.squeeze();
            const double hBerwaktu = heapMb() - hSebelum;
            out << QStringLiteral(
                       "  the same catalogue with its own created_at and updated_at per item %1 MB "
                       "(%2 bytes an item)\n")
                       .arg(hBerwaktu, 0, 'f', 1)
                       .arg(n ? hBerwaktu * 1048576.0 / double(n) : 0, 0, 'f', 0);
        }
        // The members as their controller keeps them once taken in: the list with what its lookups
        // and searches prepare beside it.
        MemberController& members = MemberController::instance();
        members.reset();
        lepas();
        const double m0 = heapMb();
        const Database::Mark mark = DatabaseHelper::instance().database().mark();
        KasirController::Katalog m = KasirController::bacaKatalog(false, true);
        const qsizetype jumlah = m.members ? m.members->size() : 0;
        const double mDaftar = heapMb();
        members.adoptMembers(std::move(*m.members), mark);
        m = {};
        const double mSemua = heapMb();
        out << QStringLiteral(
                   "  members kept by their controller %1 MB (%2 bytes a member; the list read %3 MB)\n")
                   .arg(mSemua - m0, 0, 'f', 1)
                   .arg(jumlah ? (mSemua - m0) * 1048576.0 / double(jumlah) : 0, 0, 'f', 0)
                   .arg(mDaftar - m0, 0, 'f', 1);
        members.reset();
        out.flush();
    }
#endif

    // Every page once, in a window, as a user touring the menu does; the memory after each.
    if (jalankan("tur")) {
        out << "Resident memory, every page opened once in the window:\n";
        lepas();
        out << QStringLiteral("  before the tour %1 MB (%2)\n").arg(rssMb(), 0, 'f', 1).arg(rincianRss());
        MainWindow w(QStringLiteral("/kasir"));
        w.show();
        const QStringList routes{"/kasir",   "/barang", "/stok",     "/pembelian", "/member",     "/supplier",
                                 "/laporan", "/kasbon", "/analitik", "/data-user", "/pengaturan", "/kasir"};
        double puncak = 0;
        for (const QString& r : routes) {
            Navigator::instance().replace(r);
            ukur([] {},
                 [&] {
                     auto* k = w.findChild<KasirView*>();
                     auto* a = w.findChild<AnalitikView*>();
                     auto* l = w.findChild<LaporanView*>();
                     return !memuatKatalog(k) && !(a && a->sedangMemuat()) && !(l && l->sedangMemuat());
                 });
            if (auto* l = w.findChild<LaporanView*>()) {
                for (const QString& laporan :
                     {QStringLiteral("Laporan Omset"), QStringLiteral("Rugi Laba")}) {
                    l->pilihLaporan(laporan);
                    pilihRentang(l, awal, akhir);
                    ukur([] {}, [&] { return !l->sedangMemuat(); });
                }
            }
            if (auto* a = w.findChild<AnalitikView*>()) {
                for (const QString& chart : {QStringLiteral("Tren Omset"), QStringLiteral("Top 10 Barang"),
                                             QStringLiteral("Analisa Kasbon")}) {
                    a->pilihChart(chart);
                    a->_aturFilterTanggal(QStringLiteral("Tahun Ini"));
                    ukur([] {}, [&] { return !a->sedangMemuat(); });
                }
            }
            lepas();
            const double now = rssMb();
            puncak = std::max(puncak, now);
            out << QStringLiteral("  %1 %2 MB  (%3)\n").arg(r, -12).arg(now, 0, 'f', 1).arg(rincianRss());
            out.flush();
        }
        out << QStringLiteral("  highest %1 MB, back on the cashier %2 MB\n")
                   .arg(puncak, 0, 'f', 1)
                   .arg(rssMb(), 0, 'f', 1);
    }
    DatabaseHelper::instance().close();
    return 0;
}
