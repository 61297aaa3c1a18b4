/*
 * Looks up the header title and subtitle for a menu route in a table built once on first use.
 */
#include "core/config/page_titles.h"

#include <QHash>

PageTitle PageTitles::forRoute(const QString& route) {
    // Same eleven routes as the table in HakAkses::bolehBuka; a route added to only one of them
    // has either no title or no role that may open it.
    static const QHash<QString, PageTitle> titles = {
        {QStringLiteral("/kasir"), {QStringLiteral("KASIR"), QStringLiteral("Transaksi Penjualan")}},
        {QStringLiteral("/barang"), {QStringLiteral("BARANG"), QStringLiteral("Data Barang")}},
        {QStringLiteral("/stok"), {QStringLiteral("STOK"), QStringLiteral("Manajemen Inventori")}},
        {QStringLiteral("/pembelian"), {QStringLiteral("PEMBELIAN"), QStringLiteral("Restok Barang")}},
        {QStringLiteral("/member"), {QStringLiteral("MEMBER"), QStringLiteral("Data Pelanggan")}},
        {QStringLiteral("/supplier"),
         {QStringLiteral("DATA SUPPLIER"), QStringLiteral("Manajemen Hutang & Kontak")}},
        {QStringLiteral("/kasbon"),
         {QStringLiteral("KASBON & PENGELUARAN"),
          QStringLiteral("Manajemen Hutang Pelanggan & Pengeluaran Laci")}},
        {QStringLiteral("/analitik"),
         {QStringLiteral("ANALITIK & DASHBOARD"), QStringLiteral("Visualisasi Data dan Performa Toko")}},
        {QStringLiteral("/laporan"),
         {QStringLiteral("LAPORAN & RIWAYAT"), QStringLiteral("Pusat Data Transaksi dan Analisa")}},
        {QStringLiteral("/data-user"),
         {QStringLiteral("DATA USER"), QStringLiteral("Kelola akun kasir dan admin")}},
        {QStringLiteral("/pengaturan"),
         {QStringLiteral("PENGATURAN"), QStringLiteral("Konfigurasi Sistem & Toko")}},
    };
    // Only exact route strings match; any other route, empty included, gets a default-constructed
    // PageTitle from QHash::value.
    return titles.value(route);
}
