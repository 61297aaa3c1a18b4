#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include "core/platform/file_dialogs.h"
#include "support/fixed_clock.h"
#include "support/pdf_file_print_service.h"
#include "support/recording_url_launcher.h"

// A fresh world for one test: an empty temporary data folder with its own preference store, a fixed
// clock at 2025-03-05 09:07:00 and fake seams. By default the database is a copy of a freshly created
// file (made once per test process, so the slow password record is hashed once); Mode::NoDatabase
// leaves the folder empty so a test can watch the real creation. By default the owner is logged in,
// as at a shop's own till, so the controllers allow every operation; Sesi::Kosong starts with the
// store a new installation has (nobody logged in, read as a cashier).
// On the server engine (LUMERA_DB_ENGINE=postgresql, as the suite's second run sets it) each TestEnv
// gets a database of its own on the tests' throw-away server, copied from one made per test process,
// and drops it at the end; Mode::NoDatabase there is an empty database.
class TestEnv {
public:
    enum class Mode { SeededDatabase, NoDatabase };
    enum class Sesi { Owner, Kosong };

    explicit TestEnv(Mode mode = Mode::SeededDatabase, Sesi sesi = Sesi::Owner);
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString dataDir() const { return m_dir.path(); }
    QString dbPath() const;
    FixedClock& clock() { return *m_clock; }
    RecordingUrlLauncher& urls() { return *m_urls; }
    PdfFilePrintService& printer() { return *m_printer; }
    PresetFileDialogs& fileDialogs() { return *m_fileDialogs; }

    static QDateTime defaultTime();

private:
    QTemporaryDir m_dir;
    FixedClock* m_clock = nullptr;
    RecordingUrlLauncher* m_urls = nullptr;
    PdfFilePrintService* m_printer = nullptr;
    PresetFileDialogs* m_fileDialogs = nullptr;
    QString m_serverDatabase;  // server engine only
};
