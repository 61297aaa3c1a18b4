#include <QApplication>
#include <QSqlDatabase>

#include "core/config/session_manager.h"
#include "core/config/startup.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/print_service.h"
#include "core/platform/widgets/dialog_print_service.h"
#include "core/platform/widgets/native_file_dialogs.h"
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

    SessionManager::init();
    const QString route = Startup::chooseInitialRoute();

    PrintService::install(std::make_unique<DialogPrintService>());
    FileDialogs::install(std::make_unique<NativeFileDialogs>());

    MainWindow window(route);
    window.show();
    return app.exec();
}
