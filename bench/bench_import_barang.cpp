// Importing a catalogue of 50 000 items from a ";" CSV file (every item with stock, so every row also
// writes its "Saldo Awal" ledger row), at synchronous=FULL as the shop runs:
//   - the import as built: the whole file checked first, then one transaction with a savepoint per row;
//   - the row-at-a-time form it replaces, measured in the same run: each row (item + ledger row) its own
//     transaction, so each row pays its own commit and disk flushes.
// Usage: bench_import_barang [rows] [row-at-a-time rows]   (defaults 50000 and 50000)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <ctime>

#include "../tests/support/demo_items.h"
#include "core/config/session_manager.h"
#include "core/platform/file_dialogs.h"
#include "core/util/csv_reader.h"
#include "core/util/csv_writer.h"
#include "database/database_helper.h"
#include "modules/barang/controller/backup_controller.h"

namespace {

QTextStream out(stdout);

// A fresh shop in its own folder: the next database() creates the file.
void freshShop(const QTemporaryDir& root, const QString& name) {
    DatabaseHelper::instance().close();
    const QString dir = QDir(root.path()).filePath(name);
    QDir().mkpath(dir);
    qputenv("LUMERA_DATA_DIR", dir.toUtf8());
    DatabaseHelper::instance().database();
}

QByteArray catalogueFile(int count) {
    CsvWriter writer(u';');
    writer.addRow(BarangCsv::columns());
    for (BarangModel b : DemoItems::generate(count)) {
        b.stok = 1 + (b.stok > 0 ? b.stok : 0);  // every row carries an opening balance
        writer.addRow(CsvWriter::fields(b.toMap(), BarangCsv::columns(), QString()));
    }
    return writer.data();
}

// Wall time, and the process's CPU time beside it: the machine may be shared, the CPU time is not.
std::clock_t cpuStart = 0;
void startCpu() {
    cpuStart = std::clock();
}

void report(const QString& label, qint64 ns, int rows) {
    const double cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    out << QStringLiteral("%1  %2 ms wall  %3 ms cpu  (%4 rows, %5 us/row)\n")
               .arg(label, -58)
               .arg(ns / 1e6, 10, 'f', 1)
               .arg(cpuMs, 9, 'f', 1)
               .arg(rows)
               .arg(rows > 0 ? ns / 1e3 / rows : 0.0, 0, 'f', 1);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 50000;
    const int slowRows = args.size() > 2 ? args.at(2).toInt() : rows;
    QTemporaryDir root;
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "bench");
    // Importing is the owner's work; the session lives in the scratch folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root.path());
    SessionManager::init();
    SessionManager::loginUser(1, QStringLiteral("Bench"), QStringLiteral("OWNER"));

    const QString file = QDir(root.path()).filePath(QStringLiteral("Daftar_barang.csv"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(catalogueFile(rows));
        out << "catalogue file: " << rows << " items, " << f.size() / 1024 << " KiB\n";
    }
    auto dialogs = std::make_unique<PresetFileDialogs>();
    PresetFileDialogs* preset = dialogs.get();
    FileDialogs::install(std::move(dialogs));

    // As built, through the controller: read, check, store.
    freshShop(root, QStringLiteral("baru"));
    preset->enqueue(file);
    QElapsedTimer t;
    startCpu();
    t.start();
    const QString message = BackupController::instance().importBarangDariCSV();
    report(QStringLiteral("importBarangDariCSV (one transaction, savepoint per row)"), t.nsecsElapsed(),
           rows);
    out << "  -> " << message << "\n";
    // The same file again: every code is stored, so every row is an update that keeps its id.
    preset->enqueue(file);
    startCpu();
    t.restart();
    const QString again = BackupController::instance().importBarangDariCSV();
    report(QStringLiteral("importBarangDariCSV again (all rows update)"), t.nsecsElapsed(), rows);
    out << "  -> " << again << "\n";

    // The row-at-a-time form on a fresh shop: the same rows, each its own transaction.
    QByteArray bytes;
    QString error;
    CsvReader::readFile(file, &bytes, &error);
    BarangCsv::Plan plan = BarangCsv::read(bytes);
    plan.rows = plan.rows.mid(0, slowRows);
    freshShop(root, QStringLiteral("per_baris"));
    Database& db = DatabaseHelper::instance().database();
    startCpu();
    t.restart();
    BackupController::storeBarangRows(db, plan.rows, &error, {}, BackupController::Commit::PerRow);
    const qint64 slow = t.nsecsElapsed();
    report(QStringLiteral("row at a time (one transaction per row)"), slow, int(plan.rows.size()));
    if (plan.rows.size() < rows)
        out << QStringLiteral("  -> %1 rows at that rate: %2 s\n")
                   .arg(rows)
                   .arg(slow / 1e9 / plan.rows.size() * rows, 0, 'f', 1);
    DatabaseHelper::instance().close();
    return 0;
}
