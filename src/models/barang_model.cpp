/*
 * Converts one row of the item table between its stored columns and BarangModel, and derives an
 * item's selling units and their base-unit multipliers. Reading runs through one decode template
 * over two cell readers, one for QVariant values in columns() order (from a map or an array) and
 * one for a bulk-read row. Both sources therefore apply the same defaults and RowValues conversion
 * rules. Writing goes through toMap, which gives NULL only for the id and the two timestamps.
 * columns() fixes the position each decode index refers to.
 */
#include "models/barang_model.h"

#include "core/util/satuan.h"
#include "core/util/teks_berulang.h"
#include "models/row_values.h"

namespace {

QVariant optionalText(const std::optional<QString>& value) {
    // A null QVariant typed as QString, so an absent timestamp is written as a text NULL rather
    // than as an empty string.
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<QString>());
}

// A default-constructed QString binds as NULL; the record's texts are never NULL, only empty.
QString nonNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

const QStringList& BarangModel::columns() {
    // The order here is the contract: decode reads column i by index, fromColumns and fromRow
    // expect values in this order, and the list's length must stay equal to kColumnCount.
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
    // A key missing from the map yields an invalid QVariant, which is then decoded like any other
    // cell under the RowValues rules.
    QVariant values[kColumnCount];
    for (int i = 0; i < kColumnCount; ++i)
        values[i] = row.value(names.at(i));
    return fromColumns(values);
}

namespace {

// The columns of a stored row, read under the conversion rules of RowValues, from either source.
struct VariantCells {
    const QVariant* v;
    const QStringList& names;
    std::optional<qint64> optionalInteger(int i) const {
        return RowValues::optionalInteger(v[i], names.at(i));
    }
    std::optional<double> optionalReal(int i) const { return RowValues::optionalReal(v[i], names.at(i)); }
    QString text(int i, const QString& fallback) const {
        return RowValues::text(v[i], names.at(i), fallback);
    }
    std::optional<QString> optionalText(int i) const { return RowValues::optionalText(v[i]); }
};

struct RowCells {
    const Database::Row& r;
    const QStringList& names;
    std::optional<qint64> optionalInteger(int i) const {
        return RowValues::optionalInteger(r, i, names.at(i));
    }
    std::optional<double> optionalReal(int i) const { return RowValues::optionalReal(r, i, names.at(i)); }
    QString text(int i, const QString& fallback) const { return RowValues::text(r, i, fallback); }
    std::optional<QString> optionalText(int i) const { return RowValues::optionalText(r, i); }
};

template <typename Cells>
BarangModel decode(const Cells& c) {
    // The fallbacks for a NULL cell: 0.0 for every amount and stock figure, 0 for pack and carton
    // contents and the warung minimum, 1 for status_jual and is_poin_aktif, "PCS" for the base
    // unit and an empty text for the other texts; conversion errors come from RowValues.
    const QString empty = QStringLiteral("");
    auto real = [&c](int i) { return c.optionalReal(i).value_or(0.0); };
    auto whole = [&c](int i, qint64 fallback) { return int(c.optionalInteger(i).value_or(fallback)); };
    BarangModel b;
    b.id = c.optionalInteger(0);
    b.kodeItem = c.text(1, empty);
    b.namaBarang = c.text(2, empty);
    // Category, supplier, brand, base unit and created_at go through TeksBerulang::untuk, with one
    // instantiation per column index.
    b.kategori = TeksBerulang::untuk<BarangModel, 3>()(c.text(3, empty));
    b.supplier = TeksBerulang::untuk<BarangModel, 4>()(c.text(4, empty));
    b.merk = TeksBerulang::untuk<BarangModel, 5>()(c.text(5, empty));
    b.satuanDasar = TeksBerulang::untuk<BarangModel, 6>()(c.text(6, QStringLiteral("PCS")));
    b.isiPakRcg = whole(7, 0);
    b.barcodePakRcg = c.text(8, empty);
    b.isiDus = whole(9, 0);
    b.barcodeDus = c.text(10, empty);
    b.stok = real(11);
    b.stokMinimal = real(12);
    b.hargaModal = real(13);
    b.hargaDasarEcer = real(14);
    b.hargaPakEcer = real(15);
    b.hargaDusEcer = real(16);
    b.hargaDasarWarung = real(17);
    b.hargaPakWarung = real(18);
    b.hargaDusWarung = real(19);
    b.hargaDasarGrosir = real(20);
    b.hargaPakGrosir = real(21);
    b.hargaDusGrosir = real(22);
    b.minimalBelanjaWarung = whole(23, 0);
    b.statusJual = whole(24, 1);
    b.isPoinAktif = whole(25, 1);
    b.createdAt = TeksBerulang::untuk<BarangModel, 26>()(c.optionalText(26));
    b.updatedAt = c.optionalText(27);
    return b;
}

}  // namespace

BarangModel BarangModel::fromColumns(const QVariant* values) {
    return decode(VariantCells{values, columns()});
}

BarangModel BarangModel::fromRow(const Database::Row& row) {
    return decode(RowCells{row, columns()});
}

QVariantMap BarangModel::toMap() const {
    // Texts are written as empty rather than NULL, while the id and the two timestamps become
    // typed NULLs when absent; numbers go in as they are.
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
    // The base unit always comes first, has multiplier 1 and scans by the item code. Example:
    // isi_pak_rcg 12 with no pack barcode and isi_dus 0 gives [base x1 by code, "Pak" x12 by
    // code].
    QList<Unit> list{{satuanDasar, 1.0, kodeItem}};
    if (isiPakRcg > 0) {
        list.append(
            {QStringLiteral("Pak"), double(isiPakRcg), barcodePakRcg.isEmpty() ? kodeItem : barcodePakRcg});
    }
    if (isiDus > 0)
        list.append({QStringLiteral("Dus"), double(isiDus), barcodeDus.isEmpty() ? kodeItem : barcodeDus});
    return list;
}

double BarangModel::pengali(const QString& satuan) const {
    // A pack or carton the item no longer has counts as its base unit.
    const double isi = Satuan::pengali(satuan, satuanDasar, isiPakRcg, isiDus);
    // Example: Satuan::pengali returning 0 gives 1.0, so the result is always positive.
    return isi > 0 ? isi : 1.0;
}

bool BarangModel::sameIdentity(const BarangModel& other) const {
    // Category, supplier, brand, stock, prices, flags and timestamps are left out, so a change to
    // them alone still counts as the same identity.
    return id == other.id && kodeItem == other.kodeItem && namaBarang == other.namaBarang &&
           satuanDasar == other.satuanDasar && isiPakRcg == other.isiPakRcg && isiDus == other.isiDus &&
           barcodePakRcg == other.barcodePakRcg && barcodeDus == other.barcodeDus;
}
