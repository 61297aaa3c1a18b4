/*
 * Converts between an item record and the detail form's texts, keyed by column name. One ordered
 * field list drives every direction: fromItem reads each field from the record through the
 * member-pointer table chosen by the field's kind, and toItem writes each field back the same way.
 * periksa checks the texts before saving. Each Text, Amount or Stock, and Count column in fields()
 * needs an entry in the matching table, since the returned member pointer is dereferenced without
 * a check.
 */
#include "modules/barang/model/barang_form.h"

#include <cmath>

#include "core/util/batas.h"
#include "core/util/format.h"
#include "core/util/satuan.h"

namespace {

using K = BarangForm::Kind;

// Where each amount column lives in the record, so that showing and reading back share one table.
double BarangModel::*amountMember(const QString& column) {
    // Built once on first call; a column not listed yields nullptr.
    static const QHash<QString, double BarangModel::*> members{
        {QStringLiteral("stok"), &BarangModel::stok},
        {QStringLiteral("stok_minimal"), &BarangModel::stokMinimal},
        {QStringLiteral("harga_modal"), &BarangModel::hargaModal},
        {QStringLiteral("harga_dasar_ecer"), &BarangModel::hargaDasarEcer},
        {QStringLiteral("harga_pak_ecer"), &BarangModel::hargaPakEcer},
        {QStringLiteral("harga_dus_ecer"), &BarangModel::hargaDusEcer},
        {QStringLiteral("harga_dasar_warung"), &BarangModel::hargaDasarWarung},
        {QStringLiteral("harga_pak_warung"), &BarangModel::hargaPakWarung},
        {QStringLiteral("harga_dus_warung"), &BarangModel::hargaDusWarung},
        {QStringLiteral("harga_dasar_grosir"), &BarangModel::hargaDasarGrosir},
        {QStringLiteral("harga_pak_grosir"), &BarangModel::hargaPakGrosir},
        {QStringLiteral("harga_dus_grosir"), &BarangModel::hargaDusGrosir},
    };
    return members.value(column, nullptr);
}

// The text columns the form edits; the supplier travels in the form's own member instead of this
// table.
QString BarangModel::*textMember(const QString& column) {
    static const QHash<QString, QString BarangModel::*> members{
        {QStringLiteral("kode_item"), &BarangModel::kodeItem},
        {QStringLiteral("nama_barang"), &BarangModel::namaBarang},
        {QStringLiteral("kategori"), &BarangModel::kategori},
        {QStringLiteral("satuan_dasar"), &BarangModel::satuanDasar},
        {QStringLiteral("barcode_pak_rcg"), &BarangModel::barcodePakRcg},
        {QStringLiteral("barcode_dus"), &BarangModel::barcodeDus},
    };
    return members.value(column, nullptr);
}

// The pack and carton contents, the two Count fields of the form.
int BarangModel::*countMember(const QString& column) {
    static const QHash<QString, int BarangModel::*> members{
        {QStringLiteral("isi_pak_rcg"), &BarangModel::isiPakRcg},
        {QStringLiteral("isi_dus"), &BarangModel::isiDus},
    };
    return members.value(column, nullptr);
}

}  // namespace

// The warung and grosir prices share the labels "Pcs", "Pak / Rcg" and "Dus"; periksa adds the
// tier name when it reports one of them.
const QList<BarangForm::Field>& BarangForm::fields() {
    static const QList<Field> list{
        {QStringLiteral("kode_item"), QStringLiteral("Kode Item / Barcode"), K::Text},
        {QStringLiteral("nama_barang"), QStringLiteral("Nama Barang"), K::Text},
        {QStringLiteral("kategori"), QStringLiteral("Kategori"), K::Text},
        {QStringLiteral("satuan_dasar"), QStringLiteral("Satuan"), K::Text},
        {QStringLiteral("stok"), QStringLiteral("Stok Saat Ini (Otomatis)"), K::Stock},
        {QStringLiteral("stok_minimal"), QStringLiteral("Batas Stok Minimal"), K::Amount},
        {QStringLiteral("isi_pak_rcg"), QStringLiteral("Isi Per Pak / Rcg"), K::Count},
        {QStringLiteral("barcode_pak_rcg"), QStringLiteral("Barcode Pak / Rcg"), K::Text},
        {QStringLiteral("isi_dus"), QStringLiteral("Isi Per Dus"), K::Count},
        {QStringLiteral("barcode_dus"), QStringLiteral("Barcode Dus"), K::Text},
        {QStringLiteral("harga_modal"), QStringLiteral("Harga Modal"), K::Amount},
        {QStringLiteral("harga_dasar_ecer"), QStringLiteral("Harga Jual Pcs (Ecer)"), K::Amount},
        {QStringLiteral("harga_pak_ecer"), QStringLiteral("Harga Jual Pak (Ecer)"), K::Amount},
        {QStringLiteral("harga_dus_ecer"), QStringLiteral("Harga Jual Dus (Ecer)"), K::Amount},
        {QStringLiteral("harga_dasar_warung"), QStringLiteral("Pcs"), K::Amount},
        {QStringLiteral("harga_pak_warung"), QStringLiteral("Pak / Rcg"), K::Amount},
        {QStringLiteral("harga_dus_warung"), QStringLiteral("Dus"), K::Amount},
        {QStringLiteral("harga_dasar_grosir"), QStringLiteral("Pcs"), K::Amount},
        {QStringLiteral("harga_pak_grosir"), QStringLiteral("Pak / Rcg"), K::Amount},
        {QStringLiteral("harga_dus_grosir"), QStringLiteral("Dus"), K::Amount},
    };
    return list;
}

BarangForm BarangForm::cleared() {
    BarangForm form;
    // Only the stock field starts as "0"; all others, amounts included, start empty.
    for (const Field& f : fields())
        form.texts.insert(f.column, f.kind == K::Stock ? QStringLiteral("0") : QString());
    return form;
}

BarangForm BarangForm::fromItem(const BarangModel& item, const QStringList& supplierNames) {
    BarangForm form;
    for (const Field& f : fields()) {
        QString text;
        switch (f.kind) {
            case K::Text:
                text = item.*textMember(f.column);
                break;
            case K::Stock:
            case K::Amount:
                // Stock and amounts are shown grouped by thousands through Format::ribuan.
                text = Format::ribuan(item.*amountMember(f.column));
                break;
            case K::Count:
                text = QString::number(item.*countMember(f.column));
                break;
        }
        form.texts.insert(f.column, text);
    }
    // POIN shows as on only when the stored flag is exactly 1.
    form.poin = item.isPoinAktif == 1;
    // A supplier missing from the current list shows as none chosen, and toItem then stores it
    // empty.
    form.supplier = supplierNames.contains(item.supplier) ? item.supplier : QString();
    return form;
}

BarangModel BarangForm::toItem(const std::optional<BarangModel>& stored, const QString& now) const {
    BarangModel item;
    if (stored) {
        item.id = stored->id;
        item.stok = stored->stok;
        item.merk = stored->merk;
        item.statusJual = stored->statusJual;
        item.minimalBelanjaWarung = stored->minimalBelanjaWarung;
        item.createdAt = stored->createdAt;
    } else {
        item.stok = 0;
        item.merk = QString();
        item.statusJual = 1;
        item.minimalBelanjaWarung = 0;
        item.createdAt = now;
    }
    for (const Field& f : fields()) {
        const QString text = texts.value(f.column);
        switch (f.kind) {
            case K::Text:
                // Text is trimmed, so " ABC " is stored as "ABC".
                item.*textMember(f.column) = text.trimmed();
                break;
            // Stock is never read back from the form: the value set above stands, even if its text
            // was edited.
            case K::Stock:
                break;
            case K::Amount:
                // toItem does no bounds check itself; a too-large amount is refused only in
                // periksa.
                item.*amountMember(f.column) = readAmount(text);
                break;
            case K::Count:
                item.*countMember(f.column) = readCount(text);
                break;
        }
    }
    item.isPoinAktif = poin ? 1 : 0;
    item.supplier = supplier;
    // updatedAt is set for new and edited items alike; createdAt only for new ones.
    item.updatedAt = now;
    return item;
}

QString BarangForm::periksa() const {
    // The base unit name is checked before any field, so its message wins over any bound error.
    if (const QString satuan = texts.value(QStringLiteral("satuan_dasar"));
        Satuan::namaDasarTerlarang(satuan))
        return Satuan::pesanNamaDasarTerlarang(satuan);
    for (const Field& f : fields()) {
        const QString text = texts.value(f.column).trimmed();
        // Empty fields pass; an empty count is later stored as 0.
        if (text.isEmpty())
            continue;
        if (f.kind == K::Amount) {
            bool ok = false;
            const double value = Format::parseAmount(text, &ok);
            // Only a parsed amount whose magnitude exceeds Batas::kUang is refused; text that does
            // not parse is let through here.
            if (ok && std::abs(value) > Batas::kUang) {
                // The tier prices are labelled by their unit only, under a heading.
                QString label = f.label;
                // e.g. harga_pak_warung, labelled "Pak / Rcg", is reported as "Harga Warung Pak /
                // Rcg".
                if (f.column.endsWith(QLatin1String("_warung")))
                    label = QStringLiteral("Harga Warung ") + label;
                else if (f.column.endsWith(QLatin1String("_grosir")))
                    label = QStringLiteral("Harga Grosir ") + label;
                return Batas::uangTerlaluBesar(label);
            }
        } else if (f.kind == K::Count) {
            bool ok = false;
            const qlonglong value = text.toLongLong(&ok);
            // Read as a 64-bit number so a huge typed value is refused here; "-5" fails the lower
            // bound and "12x" fails to parse.
            if (!ok || value < 0 || value > Batas::kJumlah)
                return f.label + QStringLiteral(" harus bilangan bulat 0 sampai 1.000.000!");
        }
    }
    return QString();
}

double BarangForm::readAmount(const QString& text) {
    return Format::parseAmount(text);
}

int BarangForm::readCount(const QString& text) {
    bool ok = false;
    // Text that is not a whole number in int range gives 0, e.g. " 12 " reads 12 and "1.5" reads
    // 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}
