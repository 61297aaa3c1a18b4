// Printing the shelf-label queue after an import of 100 000 items, on A4 sheets, into a PDF. The window
// thread turns its event loop at every report of the print (a slice of labels put together, a sheet
// drawn): the figures are the wait before the first report, the longest gap between two, and the whole
// print. Its anchor in the
// same run: the same queue printed without hearing the progress, the whole print one pause of the window.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "../tests/support/demo_items.h"
#include "../tests/support/fixed_clock.h"
#include "bench_timing.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/platform/print_service.h"
#include "database/database_helper.h"
#include "modules/barang/controller/label_harga_controller.h"
#include "repository/riwayat_harga_repository.h"

namespace {

QTextStream& out = benchOut();

// Prints into one PDF file, as the tests' printer does.
class PdfPrinter : public PrintService {
public:
    explicit PdfPrinter(QString path) : m_path(std::move(path)) {}
    bool print(const PrintDocument& document, QString* error) override {
        const bool ok = PdfWriter::write(document, m_path, error);
        written += ok ? 1 : 0;
        return ok;
    }
    int written = 0;

private:
    QString m_path;
};

void queueAll(Database& db) {
    db.execute(QStringLiteral("DELETE FROM antrian_label"));
    QList<qint64> ids;
    db.forEachRow(QStringLiteral("SELECT id FROM barang ORDER BY id"), {},
                  [&](const Database::Row& r) { ids << r.integer(0); });
    db.transaction([&] {
        for (qint64 id : ids)
            RiwayatHargaRepository::antrikan(db, id, QStringLiteral("2025-03-05T09:00:00.000"));
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Labels are drawn with fonts: a GUI application, without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    SessionManager::init();
    SessionManager::loginUser(1, QStringLiteral("Bench"), QStringLiteral("OWNER"));
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2025, 3, 5), QTime(10, 0))));
    auto printer = std::make_unique<PdfPrinter>(dir.path() + QStringLiteral("/label.pdf"));
    PdfPrinter* pdf = printer.get();
    PrintService::install(std::move(printer));
    const int itemCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    Database& db = DatabaseHelper::instance().database();
    DemoItems::storeItems(db, DemoItems::generate(itemCount));
    auto& labels = LabelHargaController::instance();

    queueAll(db);
    QList<qint64> ids;
    QElapsedTimer t;
    t.start();
    labels.antrian(&ids);
    out << QStringLiteral("%1 labels queued\n").arg(ids.size());
    benchRow("the queue's ids read (Cetak Semua)", t.nsecsElapsed() / 1e6);

    qint64 first = -1;
    qint64 longest = 0;
    QElapsedTimer gap;
    t.restart();
    const bool ok = labels.cetak(ids, {}, nullptr, [&](int, int) {
        if (first < 0) {
            first = t.elapsed();
        } else {
            longest = std::max(longest, gap.elapsed());
        }
        gap.restart();
        QCoreApplication::processEvents();
        return true;
    });
    const double whole = t.nsecsElapsed() / 1e6;
    out << QStringLiteral("    printed: %1, sheets: %2\n").arg(ok).arg((ids.size() + 23) / 24);
    benchRow("until the first report", double(first));
    benchRow("the longest gap between two reports (the window's longest pause)", double(longest));
    benchRow("the whole print", whole);

    queueAll(db);
    labels.antrian(&ids);
    t.restart();
    labels.cetak(ids, {});
    benchRow("  anchor: the same print with no progress (one pause as long)", t.nsecsElapsed() / 1e6);
    out << QStringLiteral("    files written: %1\n").arg(pdf->written);
    return 0;
}
