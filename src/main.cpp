#include <QApplication>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "core/config/session_manager.h"
#include "core/config/startup.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/print_service.h"
#include "core/platform/widgets/dialog_print_service.h"
#include "core/platform/widgets/native_file_dialogs.h"
#include "core/widget/notice.h"
#include "core/widget/terjemahan_qt.h"
#include "database/database_helper.h"
#include "modules/auth/controller/owner_recovery.h"
#include "modules/pengaturan/controller/auto_backup.h"
#include "routes/gagal_buka_view.h"
#include "routes/main_window.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The names decide the application-support folder, so the console recovery finds the same file.
void setNames() {
    QCoreApplication::setApplicationName(QStringLiteral("Lumera"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
}

int resetOwnerPassword(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    // A window program has no console of its own: use the one it was started from.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONIN$", "r", stdin);
        std::freopen("CONOUT$", "w", stdout);
    }
#endif
    QCoreApplication app(argc, argv);
    setNames();
    QTextStream in(stdin);
    QTextStream out(stdout);
    const int code = OwnerRecovery::run(in, out, true);
    // The connection goes while the SQL driver that owns it is still loaded, not at process exit.
    DatabaseHelper::instance().close();
    return code;
}

}  // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], OwnerRecovery::kSwitch) == 0)
            return resetOwnerPassword(argc, argv);
    }

    QApplication app(argc, argv);
    setNames();
    QApplication::setApplicationDisplayName(QStringLiteral("Lumera App"));
    if (!TerjemahanQt::pasang(&app))
        qWarning("Error: katalog terjemahan dialog Qt tidak dapat dimuat");

    // Make sure the SQLite driver loads before anything depends on it.
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        probe.setDatabaseName(QStringLiteral(":memory:"));
        probe.open();
        probe.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));

    // An older file on years of sales builds its lookup indexes once at its first open, which takes
    // seconds: show that instead of a start that seems to hang.
    std::unique_ptr<QProgressDialog> indexProgress;
    DatabaseHelper::setIndexProgress([&indexProgress](const QString& label, int done, int total) {
        if (!indexProgress) {
            indexProgress = std::make_unique<QProgressDialog>();
            indexProgress->setObjectName(QStringLiteral("indexProgressDialog"));
            indexProgress->setWindowTitle(QStringLiteral("Lumera"));
            indexProgress->setCancelButton(nullptr);
            indexProgress->setMinimumDuration(0);
            indexProgress->setRange(0, total);
            indexProgress->show();
        }
        indexProgress->setLabelText(
            QStringLiteral("Menyiapkan indeks data (sekali saja, mohon tunggu)...\n%1").arg(label));
        indexProgress->setValue(done);
        QCoreApplication::processEvents();
    });

    SessionManager::init();
    const Startup::HalamanAwal awal = Startup::pilihHalamanAwal();
    DatabaseHelper::setIndexProgress({});
    indexProgress.reset();

    PrintService::install(std::make_unique<DialogPrintService>());
    FileDialogs::install(std::make_unique<NativeFileDialogs>());

    // Leftovers of a killed backup or restore go first; then the hourly backups start.
    AutoBackup::instance().start();
    int code = 0;
    {
        std::unique_ptr<MainWindow> window;
        std::unique_ptr<GagalBukaView> gagal;
        auto buka = [&window](const QString& route) {
            window = std::make_unique<MainWindow>(route);
            window->show();
            if (const QString warning = AutoBackup::instance().staleWarning(); !warning.isEmpty())
                Notice::error(window.get(), warning, 15000);
        };
        if (awal.gagal()) {
            gagal = std::make_unique<GagalBukaView>(awal);
            QObject::connect(gagal.get(), &GagalBukaView::berhasil, gagal.get(),
                             [&gagal, &buka](const QString& route) {
                                 buka(route);
                                 gagal->hide();
                                 gagal.release()->deleteLater();
                             });
            QObject::connect(gagal.get(), &GagalBukaView::keluar, &app, &QCoreApplication::quit);
            gagal->resize(900, 560);
            gagal->show();
        } else {
            buka(awal.route);
        }
        code = app.exec();
    }
    // The day's last writes get their copy before the program goes.
    AutoBackup::instance().request(AutoBackup::Reason::Keluar);
    AutoBackup::instance().waitUntilIdle();
    // Before the application object goes: the SQL driver's state is torn down with it.
    DatabaseHelper::instance().close();
    return code;
}
