#pragma once

#include <QString>
#include <optional>

#include "database/dialek.h"

// Installation settings: fixed per installation, read from the environment first, then from
// "lumera.ini" in the data folder, then the built-in defaults.
//   data folder              LUMERA_DATA_DIR                  (default: the application-support folder)
//   initial owner password   LUMERA_INITIAL_OWNER_PASSWORD    [install] initial_owner_password  (default
//   "5927") WhatsApp host            LUMERA_WHATSAPP_HOST             [install] whatsapp_host  (default
//   https://wa.me/)
//   computer name            LUMERA_COMPUTER_NAME             [install] computer_name  (default: the
//   machine's host name; it names the shifts and numbers the Z reports of this till)
//   till code                LUMERA_TILL_CODE                 [install] till_code  (1-3 letters or
//   digits; only on a shop server, where it goes into this till's reference numbers. Empty: the numbers
//   keep their one-till form)
//   database engine          LUMERA_DB_ENGINE                 [install] db_engine  (sqlite | postgresql;
//   default sqlite, the file in the data folder)
//   server address           LUMERA_DB_HOST, _PORT, _NAME, _USER  [install] db_host, db_port, db_name,
//   db_user  (each empty: libpq's own default). The password is never here: libpq reads it from
//   PGPASSFILE / ~/.pgpass or PGPASSWORD, as every PostgreSQL client does.
namespace AppSettings {

// Where a shop server is, as the settings name it; empty parts are left to libpq.
struct ServerDb {
    QString host;
    int port = 0;  // 0: libpq's default
    QString nama;
    QString user;
};

QString dataDir();
QString databasePath();
QString initialOwnerPassword();
QString whatsAppHost();
QString namaKomputer();
// This till's short code, in capitals; empty when none is set. A code that is not 1-3 letters or digits
// gives empty too, and the reason in `galat` (Indonesian, for the start screen).
QString kodeTill(QString* galat = nullptr);

// The engine the installation chose. An unknown name leaves it unset and says why in `galat`
// (Indonesian, for the start screen): nothing is opened on a guess.
std::optional<Mesin> mesinDb(QString* galat = nullptr);
// The server's address; only read when the engine is the server. A port that is not a number is
// refused the same way as an unknown engine.
ServerDb serverDb(QString* galat = nullptr);

}  // namespace AppSettings
