#include "models/barang_model.h"

#include "models/row_values.h"

namespace {

QVariant optionalText(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<QString>());
}

// A default-constructed QString binds as NULL; the record's texts are never NULL, only empty.
QString nonNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

const QStringList& BarangModel::columns() {
    static const QStringList names{"id",
                                   "kode_item",
                                   "nama_barang",
                                   "kategori",
                                   "supplier",
                                   "merk",
                                   "satuan_dasar",
                                   "isi_pak_rcg",
                                   "barcode_pak_rcg",
                                   "isi_dus",
                                   "barcode_dus",
                                   "stok",
                                   "stok_minimal",
                                   "harga_modal",
                                   "harga_dasar_ecer",
                                   "harga_pak_ecer",
                                   "harga_dus_ecer",
                                   "harga_dasar_warung",
                                   "harga_pak_warung",
                                   "harga_dus_warung",
                                   "harga_dasar_grosir",
                                   "harga_pak_grosir",
                                   "harga_dus_grosir",
                                   "minimal_belanja_warung",
                                   "status_jual",
                                   "is_poin_aktif",
                                   "created_at",
                                   "updated_at"};
    return names;
}

BarangModel BarangModel::fromMap(const QVariantMap& row) {
    const QStringList& names = columns();
    QVariant values[kColumnCount];
    for (int i = 0; i < kColumnCount; ++i)
        values[i] = row.value(names.at(i));
    return fromColumns(values);
}

BarangModel BarangModel::fromColumns(const QVariant* v) {
    const QStringList& names = columns();
    BarangModel b;
    b.id = RowValues::optionalInteger(v[0], names.at(0));
    b.kodeItem = RowValues::text(v[1], names.at(1), QStringLiteral(""));
    b.namaBarang = RowValues::text(v[2], names.at(2), QStringLiteral(""));
    b.kategori = RowValues::text(v[3], names.at(3), QStringLiteral(""));
    b.supplier = RowValues::text(v[4], names.at(4), QStringLiteral(""));
    b.merk = RowValues::text(v[5], names.at(5), QStringLiteral(""));
    b.satuanDasar = RowValues::text(v[6], names.at(6), QStringLiteral("PCS"));
    b.isiPakRcg = int(RowValues::optionalInteger(v[7], names.at(7)).value_or(0));
    b.barcodePakRcg = RowValues::text(v[8], names.at(8), QStringLiteral(""));
    b.isiDus = int(RowValues::optionalInteger(v[9], names.at(9)).value_or(0));
    b.barcodeDus = RowValues::text(v[10], names.at(10), QStringLiteral(""));
    b.stok = RowValues::optionalReal(v[11], names.at(11)).value_or(0.0);
    b.stokMinimal = RowValues::optionalReal(v[12], names.at(12)).value_or(0.0);
    b.hargaModal = RowValues::optionalReal(v[13], names.at(13)).value_or(0.0);
    b.hargaDasarEcer = RowValues::optionalReal(v[14], names.at(14)).value_or(0.0);
    b.hargaPakEcer = RowValues::optionalReal(v[15], names.at(15)).value_or(0.0);
    b.hargaDusEcer = RowValues::optionalReal(v[16], names.at(16)).value_or(0.0);
    b.hargaDasarWarung = RowValues::optionalReal(v[17], names.at(17)).value_or(0.0);
    b.hargaPakWarung = RowValues::optionalReal(v[18], names.at(18)).value_or(0.0);
    b.hargaDusWarung = RowValues::optionalReal(v[19], names.at(19)).value_or(0.0);
    b.hargaDasarGrosir = RowValues::optionalReal(v[20], names.at(20)).value_or(0.0);
    b.hargaPakGrosir = RowValues::optionalReal(v[21], names.at(21)).value_or(0.0);
    b.hargaDusGrosir = RowValues::optionalReal(v[22], names.at(22)).value_or(0.0);
    b.minimalBelanjaWarung = int(RowValues::optionalInteger(v[23], names.at(23)).value_or(0));
    b.statusJual = int(RowValues::optionalInteger(v[24], names.at(24)).value_or(1));
    b.isPoinAktif = int(RowValues::optionalInteger(v[25], names.at(25)).value_or(1));
    b.createdAt = RowValues::optionalText(v[26]);
    b.updatedAt = RowValues::optionalText(v[27]);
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
        list.append(
            {QStringLiteral("Pak"), double(isiPakRcg), barcodePakRcg.isEmpty() ? kodeItem : barcodePakRcg});
    }
    if (isiDus > 0)
        list.append({QStringLiteral("Dus"), double(isiDus), barcodeDus.isEmpty() ? kodeItem : barcodeDus});
    return list;
}

double BarangModel::factorForLabel(const QString& label) const {
    const QString lower = label.toLower();
    if ((lower == QLatin1String("pak") || lower == QLatin1String("rcg") ||
         lower == QLatin1String("pak/rcg")) &&
        isiPakRcg > 0) {
        return isiPakRcg;
    }
    if (lower == QLatin1String("dus") && isiDus > 0)
        return isiDus;
    return 1.0;
}

double BarangModel::lineMultiplier(const QString& satuan) const {
    if (satuan == QLatin1String("Dus"))
        return isiDus;
    if (satuan == QLatin1String("Pak"))
        return isiPakRcg;
    return 1.0;
}
