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
#include "core/widget/terjemahan_qt.h"
#include "database/database_helper.h"
#include "modules/auth/controller/owner_recovery.h"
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
    return OwnerRecovery::run(in, out, true);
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
    const QString route = Startup::chooseInitialRoute();
    DatabaseHelper::setIndexProgress({});
    indexProgress.reset();

    PrintService::install(std::make_unique<DialogPrintService>());
    FileDialogs::install(std::make_unique<NativeFileDialogs>());

    MainWindow window(route);
    window.show();
    return app.exec();
}
