#include <QApplication>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <memory>

#include "core/config/session_manager.h"
#include "core/config/startup.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/print_service.h"
#include "core/platform/widgets/dialog_print_service.h"
#include "core/platform/widgets/native_file_dialogs.h"
#include "database/database_helper.h"
#include "routes/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumera"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumera App"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));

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
