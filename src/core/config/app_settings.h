#pragma once

#include <QString>

// Installation settings: fixed per installation, read from the environment first, then from
// "lumera.ini" in the data folder, then the built-in defaults.
//   data folder              LUMERA_DATA_DIR                  (default: the application-support folder)
//   initial owner password   LUMERA_INITIAL_OWNER_PASSWORD    [install] initial_owner_password  (default
//   "5927") WhatsApp host            LUMERA_WHATSAPP_HOST             [install] whatsapp_host  (default
//   https://wa.me/)
//   computer name            LUMERA_COMPUTER_NAME             [install] computer_name  (default: the
//   machine's host name; it names the shifts and numbers the Z reports of this till)
namespace AppSettings {

QString dataDir();
QString databasePath();
QString initialOwnerPassword();
QString whatsAppHost();
QString namaKomputer();

}  // namespace AppSettings
