#pragma once

#include <QString>

namespace Startup {

// The name a new installation's settings row carries until the first-run setup has named the shop.
inline const QString kNamaTokoBaru = QStringLiteral("Toko Baru");

// What the window opens with. A file whose settings cannot be read is never handed to the first-run
// setup (which writes the owner's password): it gets the start-up error page with the cause instead.
struct HalamanAwal {
    QString route;  // empty when the settings could not be read
    QString sebab;  // why not, in Indonesian
    QString file;   // the database file that was tried
    bool gagal() const { return route.isEmpty(); }
};

// First-run setup only while the settings row says "Toko Baru" exactly; then the cashier for a
// logged-in session, else login.
HalamanAwal pilihHalamanAwal();
// The route of pilihHalamanAwal(), empty when it failed.
QString chooseInitialRoute();

}  // namespace Startup
