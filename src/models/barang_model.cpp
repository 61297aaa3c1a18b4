#include "models/barang_model.h"

#include "models/row_values.h"

namespace {

QVariant optionalText(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<QString>());
}

// A default-constructed QString binds as NULL; the record's texts are never NULL, only empty.
QString nonNull(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

}  // namespace

const QStringList& BarangModel::columns() {
    static const QStringList names{
        "id",           "kode_item",        "nama_barang",      "kategori",         "supplier",
        "merk",         "satuan_dasar",     "isi_pak_rcg",      "barcode_pak_rcg",  "isi_dus",
        "barcode_dus",  "stok",             "stok_minimal",     "harga_modal",      "harga_dasar_ecer",
        "harga_pak_ecer", "harga_dus_ecer", "harga_dasar_warung", "harga_pak_warung", "harga_dus_warung",
        "harga_dasar_grosir", "harga_pak_grosir", "harga_dus_grosir", "minimal_belanja_warung",
        "status_jual",  "is_poin_aktif",    "created_at",       "updated_at"};
    return names;
}

BarangModel BarangModel::fromMap(const QVariantMap& row) {
    BarangModel b;
    b.id = RowValues::optionalInteger(row, QStringLiteral("id"));
    b.kodeItem = RowValues::text(row, QStringLiteral("kode_item"));
    b.namaBarang = RowValues::text(row, QStringLiteral("nama_barang"));
    b.kategori = RowValues::text(row, QStringLiteral("kategori"));
    b.supplier = RowValues::text(row, QStringLiteral("supplier"));
    b.merk = RowValues::text(row, QStringLiteral("merk"));
    b.satuanDasar = RowValues::text(row, QStringLiteral("satuan_dasar"), QStringLiteral("PCS"));
    b.isiPakRcg = int(RowValues::integer(row, QStringLiteral("isi_pak_rcg")));
    b.barcodePakRcg = RowValues::text(row, QStringLiteral("barcode_pak_rcg"));
    b.isiDus = int(RowValues::integer(row, QStringLiteral("isi_dus")));
    b.barcodeDus = RowValues::text(row, QStringLiteral("barcode_dus"));
    b.stok = RowValues::real(row, QStringLiteral("stok"));
    b.stokMinimal = RowValues::real(row, QStringLiteral("stok_minimal"));
    b.hargaModal = RowValues::real(row, QStringLiteral("harga_modal"));
    b.hargaDasarEcer = RowValues::real(row, QStringLiteral("harga_dasar_ecer"));
    b.hargaPakEcer = RowValues::real(row, QStringLiteral("harga_pak_ecer"));
    b.hargaDusEcer = RowValues::real(row, QStringLiteral("harga_dus_ecer"));
    b.hargaDasarWarung = RowValues::real(row, QStringLiteral("harga_dasar_warung"));
    b.hargaPakWarung = RowValues::real(row, QStringLiteral("harga_pak_warung"));
    b.hargaDusWarung = RowValues::real(row, QStringLiteral("harga_dus_warung"));
    b.hargaDasarGrosir = RowValues::real(row, QStringLiteral("harga_dasar_grosir"));
    b.hargaPakGrosir = RowValues::real(row, QStringLiteral("harga_pak_grosir"));
    b.hargaDusGrosir = RowValues::real(row, QStringLiteral("harga_dus_grosir"));
    b.minimalBelanjaWarung = int(RowValues::integer(row, QStringLiteral("minimal_belanja_warung")));
    b.statusJual = int(RowValues::integer(row, QStringLiteral("status_jual"), 1));
    b.isPoinAktif = int(RowValues::integer(row, QStringLiteral("is_poin_aktif"), 1));
    b.createdAt = RowValues::optionalText(row, QStringLiteral("created_at"));
    b.updatedAt = RowValues::optionalText(row, QStringLiteral("updated_at"));
    return b;
}

QVariantMap BarangModel::toMap() const {
    return {
        {"id", id ? QVariant(*id) : QVariant(QMetaType::fromType<qlonglong>())},
        {"kode_item", nonNull(kodeItem)},
        {"nama_barang", nonNull(namaBarang)},
        {"kategori", nonNull(kategori)},
        {"supplier", nonNull(supplier)},
        {"merk", nonNull(merk)},
        {"satuan_dasar", nonNull(satuanDasar)},
        {"isi_pak_rcg", isiPakRcg},
        {"barcode_pak_rcg", nonNull(barcodePakRcg)},
        {"isi_dus", isiDus},
        {"barcode_dus", nonNull(barcodeDus)},
        {"stok", stok},
        {"stok_minimal", stokMinimal},
        {"harga_modal", hargaModal},
        {"harga_dasar_ecer", hargaDasarEcer},
        {"harga_pak_ecer", hargaPakEcer},
        {"harga_dus_ecer", hargaDusEcer},
        {"harga_dasar_warung", hargaDasarWarung},
        {"harga_pak_warung", hargaPakWarung},
        {"harga_dus_warung", hargaDusWarung},
        {"harga_dasar_grosir", hargaDasarGrosir},
        {"harga_pak_grosir", hargaPakGrosir},
        {"harga_dus_grosir", hargaDusGrosir},
        {"minimal_belanja_warung", minimalBelanjaWarung},
        {"status_jual", statusJual},
        {"is_poin_aktif", isPoinAktif},
        {"created_at", optionalText(createdAt)},
        {"updated_at", optionalText(updatedAt)},
    };
}

QList<BarangModel::Unit> BarangModel::units() const {
    QList<Unit> list{{satuanDasar, 1.0, kodeItem}};
    if (isiPakRcg > 0) {
        list.append({QStringLiteral("Pak"), double(isiPakRcg), barcodePakRcg.isEmpty() ? kodeItem : barcodePakRcg});
    }
    if (isiDus > 0) list.append({QStringLiteral("Dus"), double(isiDus), barcodeDus.isEmpty() ? kodeItem : barcodeDus});
    return list;
}

double BarangModel::factorForLabel(const QString& label) const {
    const QString lower = label.toLower();
    if ((lower == QLatin1String("pak") || lower == QLatin1String("rcg") || lower == QLatin1String("pak/rcg")) &&
        isiPakRcg > 0) {
        return isiPakRcg;
    }
    if (lower == QLatin1String("dus") && isiDus > 0) return isiDus;
    return 1.0;
}

double BarangModel::lineMultiplier(const QString& satuan) const {
    if (satuan == QLatin1String("Dus")) return isiDus;
    if (satuan == QLatin1String("Pak")) return isiPakRcg;
    return 1.0;
}
