/*
 * Gives each role a bit of Peran and each operation a mask of the roles allowed, so a check is one
 * bitwise AND. Role text other than exactly "OWNER" or "ADMIN", empty and lowercase included,
 * falls to the cashier bit. The session helpers read the role from SessionManager on each call,
 * and periksa also logs the refusal built from aksi. Menu routes map to the operation that guards
 * their page.
 */
#include "core/config/hak_akses.h"

#include <QHash>
#include <QtDebug>

#include "core/config/session_manager.h"

namespace {

using HakAkses::Operasi;

// Distinct bits, so siapa can combine roles with |.
enum Peran { Owner = 1, Admin = 2, Kasir = 4 };

// Case-sensitive: "owner" or "Admin" gets Kasir.
Peran peranDari(const QString& role) {
    if (role == QLatin1String("OWNER"))
        return Owner;
    if (role == QLatin1String("ADMIN"))
        return Admin;
    return Kasir;
}

// The roles that may, as a mask of Peran.
int siapa(Operasi operasi) {
    switch (operasi) {
        case Operasi::Jual:
        case Operasi::CariMember:
        case Operasi::TambahMember:
        case Operasi::UbahDataMember:
            // E.g. Jual gives 7; Kasir is 4, and 7 & 4 = 4, so a cashier may sell.
            return Owner | Admin | Kasir;
        case Operasi::UbahKategoriMember:
        case Operasi::UbahLimitKasbon:
        case Operasi::HapusMember:
        case Operasi::KelolaBarang:
        case Operasi::KelolaStok:
        case Operasi::Pembelian:
            // Mask 3 excludes Kasir: 3 & 4 = 0 refuses a cashier.
            return Owner | Admin;
        case Operasi::KelolaSupplier:
        case Operasi::KelolaKasbon:
        case Operasi::Laporan:
        case Operasi::Analitik:
        case Operasi::KelolaUser:
        case Operasi::Pengaturan:
        case Operasi::KelolaShift:
            return Owner;
    }
    // A value outside the enum gets the narrowest access, owner only.
    return Owner;
}

// A phrase that completes "tidak boleh %2" in pesanDitolak; empty for a value outside the enum.
QString aksi(Operasi operasi) {
    switch (operasi) {
        case Operasi::Jual:
            return QStringLiteral("mencatat penjualan");
        case Operasi::CariMember:
            return QStringLiteral("melihat data member");
        case Operasi::TambahMember:
            return QStringLiteral("menambah member");
        case Operasi::UbahDataMember:
            return QStringLiteral("mengubah data member");
        case Operasi::UbahKategoriMember:
            return QStringLiteral("mengubah kategori harga member");
        case Operasi::UbahLimitKasbon:
            return QStringLiteral("mengubah limit kasbon member");
        case Operasi::HapusMember:
            return QStringLiteral("menghapus member");
        case Operasi::KelolaBarang:
            return QStringLiteral("mengubah data barang");
        case Operasi::KelolaStok:
            return QStringLiteral("menyesuaikan stok");
        case Operasi::Pembelian:
            return QStringLiteral("mencatat pembelian");
        case Operasi::KelolaSupplier:
            return QStringLiteral("mengelola supplier");
        case Operasi::KelolaKasbon:
            return QStringLiteral("mencatat kasbon dan pengeluaran");
        case Operasi::Laporan:
            return QStringLiteral("membuka laporan");
        case Operasi::Analitik:
            return QStringLiteral("membuka analitik");
        case Operasi::KelolaUser:
            return QStringLiteral("mengelola akun user");
        case Operasi::Pengaturan:
            return QStringLiteral("mengubah pengaturan toko");
        case Operasi::KelolaShift:
            return QStringLiteral("mengelola shift kasir lain");
    }
    return {};
}

}  // namespace

bool HakAkses::boleh(const QString& role, Operasi operasi) {
    return (siapa(operasi) & peranDari(role)) != 0;
}

bool HakAkses::bolehSekarang(Operasi operasi) {
    return boleh(SessionManager::userRole(), operasi);
}

QString HakAkses::pesanDitolak(const QString& role, Operasi operasi) {
    // An unknown role is named KASIR, the role the check applied: "owner" is shown as KASIR, while
    // "OWNER" and "ADMIN" are shown as given.
    const QString nama = peranDari(role) == Kasir ? QStringLiteral("KASIR") : role;
    // The two-argument arg fills %1 and %2 in one pass, so a "%" in the role text is not taken as
    // a placeholder.
    return QStringLiteral("Akses ditolak: akun %1 tidak boleh %2.").arg(nama, aksi(operasi));
}

bool HakAkses::periksa(Operasi operasi, QString* error) {
    const QString role = SessionManager::userRole();
    if (boleh(role, operasi))
        return true;
    const QString pesan = pesanDitolak(role, operasi);
    qWarning().noquote() << "Error:" << pesan;
    // error is written only on refusal; on success it keeps whatever it held.
    if (error)
        *error = pesan;
    return false;
}

bool HakAkses::bolehBuka(const QString& role, const QString& route) {
    static const QHash<QString, Operasi> halaman{
        {QStringLiteral("/kasir"), Operasi::Jual},
        {QStringLiteral("/barang"), Operasi::KelolaBarang},
        {QStringLiteral("/stok"), Operasi::KelolaStok},
        {QStringLiteral("/pembelian"), Operasi::Pembelian},
        {QStringLiteral("/member"), Operasi::CariMember},
        {QStringLiteral("/data-user"), Operasi::KelolaUser},
        {QStringLiteral("/supplier"), Operasi::KelolaSupplier},
        {QStringLiteral("/kasbon"), Operasi::KelolaKasbon},
        {QStringLiteral("/analitik"), Operasi::Analitik},
        {QStringLiteral("/laporan"), Operasi::Laporan},
        {QStringLiteral("/pengaturan"), Operasi::Pengaturan},
    };
    const auto it = halaman.constFind(route);
    // Only an exact key matches: "/kasir/" or a route not listed is refused for every role.
    // Operations such as KelolaShift or TambahMember have no route here.
    return it != halaman.constEnd() && boleh(role, *it);
}
