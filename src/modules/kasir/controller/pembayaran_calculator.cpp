/*
 * Computes the payment dialog's figures from a cart and member copy. The constructor reads the
 * point rate, multiple and redemption period from the settings and sums the cart into whole-Rupiah
 * grand and point-eligible totals. setBayar/setBayarText and setPakaiPoin then change the cash and
 * discount. The queries (tombol, enter, overLimit, catatan) derive everything from those fields
 * and tagihan(), the grand total less the discount. Later changes to the member's stored row are
 * not seen.
 */
#include "modules/kasir/controller/pembayaran_calculator.h"

#include <cmath>

#include "core/util/batas.h"
#include "core/util/format.h"

namespace {

double settingOr(const QVariantMap& map, const char* key, double fallback) {
    const QVariant v = map.value(QString::fromLatin1(key));
    return v.isNull() ? fallback : v.toDouble();
}

std::optional<QDateTime> readDate(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Ten characters are read as a bare ISO date taken from its midnight; anything else is read as
    // a date with a time.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? std::optional(QDateTime(date, QTime(0, 0))) : std::nullopt;
    }
    // A space between date and time becomes 'T' so ISO parsing accepts it; milliseconds are tried
    // first, then the plain form.
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

}  // namespace

PembayaranCalculator::PembayaranCalculator(const QList<CartItemModel>& cart,
                                           const std::optional<MemberModel>& member,
                                           const QVariantMap& pengaturan, const QDateTime& now)
    : m_member(member) {
    m_nilaiTukar = settingOr(pengaturan, "nilai_tukar_poin", 100);
    m_kelipatan = settingOr(pengaturan, "kelipatan_poin", 100000);
    m_tukarBuka = tukarPoinBuka(pengaturan.value("tgl_awal_tukar"), pengaturan.value("tgl_akhir_tukar"), now);
    for (const CartItemModel& line : cart) {
        const Rupiah subtotal = Rupiah::fromDouble(line.subtotal());
        m_grandTotal += subtotal;
        if (line.barang.isPoinAktif == 1)
            m_eligible += subtotal;
    }
}

bool PembayaranCalculator::tukarPoinBuka(const QVariant& awal, const QVariant& akhir, const QDateTime& now) {
    const auto start = readDate(awal);
    const auto end = readDate(akhir);
    if (!start || !end)
        return false;
    // The end date counts as a whole day: with start day 1 and end day 3, the period is open from
    // just after day 1 00:00 until just before day 4 00:00.
    return now > *start && now < end->addSecs(24 * 3600);
}

qint64 PembayaranCalculator::poinDidapat() const {
    if (m_kelipatan <= 0)
        return 0;
    // Eligible 250000 with a multiple of 100000 gives floor(2.5) = 2 points.
    return qint64(std::floor(m_eligible.toDouble() / m_kelipatan));
}

bool PembayaranCalculator::bisaTukarPoin() const {
    return m_tukarBuka && m_nilaiTukar > 0 && m_member && m_member->poin > 0;
}

double PembayaranCalculator::nilaiSemuaPoin() const {
    return m_member ? m_member->poin * m_nilaiTukar : 0;
}

void PembayaranCalculator::setBayarText(const QString& text) {
    bool ok = false;
    const double value = Format::parseAmount(text, &ok);
    setBayar(ok ? value : 0);
}

std::optional<QString> PembayaranCalculator::setPakaiPoin(bool on) {
    m_pakaiPoin = on && bisaTukarPoin();
    if (m_pakaiPoin) {
        // The value of the points is rounded like any amount: it never exceeds the eligible total,
        // so the discount stays within what the points may pay.
        const Rupiah semua = Rupiah::fromDouble(nilaiSemuaPoin());
        // Points worth more than the eligible total are only partly used, rounded up: eligible
        // 5050 at rate 100 spends ceil(50.5) = 51 points for a 5050 discount.
        if (m_eligible < semua) {
            m_diskon = m_eligible;
            m_poinDipakai = qint64(std::ceil(m_eligible.toDouble() / m_nilaiTukar));
        } else {
            m_diskon = semua;
            m_poinDipakai = m_member->poin;
        }
    } else {
        m_diskon = Rupiah();
        m_poinDipakai = 0;
    }
    // Cash at or above the new amount due is cut down to exactly that amount, so switching points
    // on never leaves change from the discount.
    if (m_bayar >= tagihan()) {
        m_bayar = tagihan();
        return QString::number(m_bayar.value());
    }
    return std::nullopt;
}

std::optional<double> PembayaranCalculator::sisaLimit() const {
    if (!m_member || m_member->limitKasbon <= 0)
        return std::nullopt;
    return (Rupiah::fromDouble(m_member->limitKasbon) - Rupiah::fromDouble(m_member->kasbon)).toDouble();
}

bool PembayaranCalculator::overLimit() const {
    const auto sisa = sisaLimit();
    // Without a limit sisaLimit is empty and the sale is never over the limit; otherwise the
    // shortfall is weighed against the remaining limit.
    return kurang() && sisa && tagihan() - m_bayar > Rupiah::fromDouble(*sisa);
}

bool PembayaranCalculator::bayarTerlaluBesar() const {
    return m_bayar.toDouble() > Batas::kUang;
}

PembayaranCalculator::Tombol PembayaranCalculator::tombol() const {
    if (m_bayar <= Rupiah() || bayarTerlaluBesar())
        return Tombol::Nonaktif;
    // A shortfall without a member cannot become credit, so it offers only adjusting the cart.
    if (kurang())
        return !m_member || overLimit() ? Tombol::Sesuaikan : Tombol::Hutang;
    if (m_bayar > tagihan() && m_member && Rupiah::fromDouble(m_member->kasbon) > Rupiah())
        return Tombol::TunaiPotongKasbon;
    return Tombol::Tunai;
}

PembayaranCalculator::Enter PembayaranCalculator::enter() const {
    if (bayarTerlaluBesar())
        return Enter::Tidak;
    if (m_bayar >= tagihan())
        return Enter::Tunai;
    if (kurang() && m_member && !overLimit())
        return Enter::Hutang;
    return Enter::Tidak;
}

QString PembayaranCalculator::catatan(const QString& typed) const {
    if (!m_pakaiPoin || m_poinDipakai <= 0)
        return typed;
    return typed + QStringLiteral(" [Tukar ") + QString::number(m_poinDipakai) +
           QStringLiteral(" Poin = Diskon Rp ") + Format::rupiah(m_diskon) + QStringLiteral("]");
}
