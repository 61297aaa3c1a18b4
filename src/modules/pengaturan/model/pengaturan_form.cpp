/*
 * Moves the settings between the stored row and the page's text fields. isiDari and isiBawaan fill
 * the fields, toMap turns them back into columns, and periksa checks the two point numbers.
 * parseAngka turns grouped text into a number, falling back to a default.
 */
#include "modules/pengaturan/model/pengaturan_form.h"

#include <QtDebug>
#include <cmath>

#include "core/util/batas.h"
#include "core/util/format.h"
#include "database/database_error.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"

namespace {
QString teks(const QVariantMap& row, const char* key) {
    return row.value(QString::fromLatin1(key)).toString();
}

// A null value (column absent or NULL) shows the default, passed through Format::rupiah just as a
// stored value would be.
QString angka(const QVariantMap& row, const char* key, double bawaan) {
    const QVariant v = row.value(QString::fromLatin1(key));
    return Format::rupiah(v.isNull() ? QVariant(bawaan) : v);
}
}  // namespace

void PengaturanForm::isiBawaan() {
    kelipatanPoin = Format::rupiah(kKelipatanPoinBawaan);
    nilaiTukarPoin = Format::rupiah(kNilaiTukarPoinBawaan);
}

void PengaturanForm::isiDari(const QVariantMap& row) {
    namaToko = teks(row, "nama_toko");
    alamatToko = teks(row, "alamat_toko");
    noWaToko = teks(row, "no_wa_toko");
    noWaBos = teks(row, "no_wa_bos");
    pesanStruk = teks(row, "pesan_struk");
    tglAwalTukar = teks(row, "tgl_awal_tukar");
    tglAkhirTukar = teks(row, "tgl_akhir_tukar");
    pecahanKertas = teks(row, "pecahan_kertas");
    pecahanLogam = teks(row, "pecahan_logam");
    kelipatanPoin = angka(row, "kelipatan_poin", kKelipatanPoinBawaan);
    nilaiTukarPoin = angka(row, "nilai_tukar_poin", kNilaiTukarPoinBawaan);
}

bool PengaturanForm::muat(QString* error) {
    try {
        // getPengaturan is called without an error pointer, so only its return value decides
        // between the row and the defaults.
        const auto row = PengaturanController::instance().getPengaturan();
        if (row)
            isiDari(*row);
        else
            isiBawaan();
        return true;
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "ERROR DATA TOKO:" << e.message();
        if (error)
            *error = e.message();
        return false;
    }
}

QVariantMap PengaturanForm::toMap() const {
    return {{QStringLiteral("nama_toko"), namaToko},
            {QStringLiteral("alamat_toko"), alamatToko},
            {QStringLiteral("no_wa_toko"), noWaToko},
            {QStringLiteral("no_wa_bos"), noWaBos},
            {QStringLiteral("kelipatan_poin"), parseAngka(kelipatanPoin, kKelipatanPoinBawaan)},
            {QStringLiteral("pesan_struk"), pesanStruk},
            {QStringLiteral("nilai_tukar_poin"), parseAngka(nilaiTukarPoin, kNilaiTukarPoinBawaan)},
            {QStringLiteral("tgl_awal_tukar"), tglAwalTukar},
            {QStringLiteral("tgl_akhir_tukar"), tglAkhirTukar},
            {QStringLiteral("pecahan_kertas"), pecahanKertas.trimmed()},
            {QStringLiteral("pecahan_logam"), pecahanLogam.trimmed()}};
}

QString PengaturanForm::periksa() const {
    const struct {
        QString label;
        double value;
    } angka[] = {
        {QStringLiteral("Kelipatan Poin"), parseAngka(kelipatanPoin, kKelipatanPoinBawaan)},
        {QStringLiteral("Nilai Tukar 1 Poin"), parseAngka(nilaiTukarPoin, kNilaiTukarPoinBawaan)},
    };
    for (const auto& a : angka) {
        // Written as a negated "> 0" test so that NaN would fail as well.
        if (!(a.value > 0))
            return a.label + QStringLiteral(" harus lebih dari 0!");
        if (a.value > Batas::kUang)
            return Batas::uangTerlaluBesar(a.label);
    }
    return QString();
}

double PengaturanForm::parseAngka(const QString& text, double bawaan) {
    bool ok = false;
    const double value = Format::parseAmount(text, &ok);
    return ok && std::isfinite(value) ? value : bawaan;
}
