#pragma once

// The reports' statements in their first, text-comparing form (first ten characters of the stored
// time, or LIKE on today's date). The reports page runs range forms that an index can serve; tests
// prove both give the same rows and benchmarks time both on the same file. Header-only for the benchmarks.
namespace LaporanReferensi {

inline const char* const kTransaksi = "SELECT * FROM transaksi WHERE substr(tanggal, 1, 10) BETWEEN ? AND ?";
inline const char* const kTransaksiKasir =
    "SELECT * FROM transaksi WHERE substr(tanggal, 1, 10) BETWEEN ? AND ? AND nama_kasir = ?";
inline const char* const kKasbon =
    "SELECT c.*, m.nama FROM riwayat_kasbon c LEFT JOIN members m ON c.id_member = "
    "m.no_wa WHERE substr(c.created_at, 1, 10) BETWEEN ? AND ?";
inline const char* const kPengeluaran =
    "SELECT * FROM pengeluaran WHERE substr(created_at, 1, 10) BETWEEN ? AND ?";
inline const char* const kDetail =
    "SELECT d.*, b.nama_barang, b.kode_item FROM detail_transaksi d JOIN barang b "
    "ON d.id_barang = b.id WHERE d.id_transaksi = ?";

inline const char* const kOmset =
    "SELECT SUM(grand_total) as omset, COUNT(id) as jml_trx FROM transaksi WHERE "
    "substr(tanggal, 1, 10) BETWEEN ? AND ?";
inline const char* const kHpp =
    "SELECT SUM(CASE WHEN d.satuan = 'Dus' THEN d.qty * b.isi_dus WHEN d.satuan = 'Pak' THEN d.qty * "
    "b.isi_pak_rcg "
    "ELSE d.qty END * b.harga_modal) as total_hpp FROM detail_transaksi d JOIN transaksi t ON d.id_transaksi "
    "= t.id "
    "JOIN barang b ON d.id_barang = b.id WHERE substr(t.tanggal, 1, 10) BETWEEN ? AND ?";
inline const char* const kTotalExp =
    "SELECT SUM(nominal) as total_exp FROM pengeluaran WHERE substr(created_at, 1, 10) BETWEEN ? AND ?";
inline const char* const kStokTipis =
    "SELECT kode_item, nama_barang, stok, stok_minimal, satuan_dasar FROM barang "
    "WHERE stok <= stok_minimal ORDER BY stok ASC";

// The drawer recap: each with today's date followed by "%".
inline const char* const kRekapOmset = "SELECT SUM(grand_total) as omset FROM transaksi WHERE tanggal LIKE ?";
inline const char* const kRekapCash =
    "SELECT SUM(bayar - kembalian) as total_cash FROM transaksi WHERE tanggal LIKE ?";
inline const char* const kRekapKasbon =
    "SELECT SUM(nominal_bayar) as total_ccl FROM riwayat_kasbon WHERE created_at LIKE ?";
inline const char* const kRekapExp =
    "SELECT SUM(nominal) as total_exp FROM pengeluaran WHERE created_at LIKE ?";

}  // namespace LaporanReferensi
