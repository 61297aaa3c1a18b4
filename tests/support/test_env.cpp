#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include "core/config/app_color.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/print_service.h"
#include "core/platform/url_launcher.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/supplier/controller/supplier_controller.h"

namespace {

// One freshly created database per test process, copied into each test's folder.
QString templateDatabase() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        DatabaseHelper::instance().close();
        qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
        DatabaseHelper::instance().database();
        DatabaseHelper::instance().close();
        made = true;
    }
    return QDir(dir.path()).filePath(QStringLiteral("lumera.db"));
}

}  // namespace

QDateTime TestEnv::defaultTime() {
    return QDateTime(QDate(2025, 3, 5), QTime(9, 7, 0));
}

TestEnv::TestEnv(Mode mode, Sesi sesi) {
    DatabaseHelper::instance().close();
    auto clock = std::make_unique<FixedClock>(defaultTime());
    m_clock = clock.get();
    Clock::install(std::move(clock));

    const QString source = mode == Mode::SeededDatabase ? templateDatabase() : QString();
    qputenv("LUMERA_DATA_DIR", m_dir.path().toUtf8());
    qunsetenv("LUMERA_INITIAL_OWNER_PASSWORD");
    qunsetenv("LUMERA_WHATSAPP_HOST");
    if (!source.isEmpty())
        QFile::copy(source, dbPath());

    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       m_dir.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       m_dir.path() + QStringLiteral("/settings"));
    SessionManager::init();
    if (sesi == Sesi::Owner)
        SessionManager::loginUser(1, QStringLiteral("Owner Toko"), QStringLiteral("OWNER"));
    AppColor::setPrimary(AppColor::kCrimson);
    // Shared controllers outlive a page; each test starts them as a new run would.
    PengaturanController::instance().reset();
    BarangController::instance().reset();
    MemberController::instance().reset();
    SupplierController::instance().reset();
    KasirController::instance().reset();
    StokController::instance().reset();

    auto urls = std::make_unique<RecordingUrlLauncher>();
    m_urls = urls.get();
    UrlLauncher::install(std::move(urls));
    auto printer = std::make_unique<PdfFilePrintService>(m_dir.path() + QStringLiteral("/printed"));
    m_printer = printer.get();
    PrintService::install(std::move(printer));
    auto dialogs = std::make_unique<PresetFileDialogs>();
    m_fileDialogs = dialogs.get();
    FileDialogs::install(std::move(dialogs));
}

TestEnv::~TestEnv() {
    DatabaseHelper::instance().close();
    Clock::install(nullptr);
}

QString TestEnv::dbPath() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("lumera.db"));
}
