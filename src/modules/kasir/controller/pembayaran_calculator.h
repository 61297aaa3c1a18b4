#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/util/rupiah.h"
#include "models/cart_item_model.h"
#include "models/member_model.h"

// The figures of the payment dialog: amount due, points, cash, shortfall, credit limit and which
// buttons are offered. The dialog only shows them and passes them on to the sale. Every amount is a
// whole Rupiah, so what a comparison ("Kurang", the limit) weighs is exactly what the dialog shows.
class PembayaranCalculator {
public:
    // What the button area offers.
    enum class Tombol {
        Nonaktif,          // cash 0: "WA SAJA" and "CETAK & WA", disabled
        Sesuaikan,         // short without a member or over the limit: "Sesuaikan Belanjaan"
        Hutang,            // short within the limit: the red credit buttons
        Tunai,             // cash covers the amount due: the green buttons
        TunaiPotongKasbon  // as Tunai, plus the orange "POTONG KASBON" row
    };
    // What Enter in the cash field does.
    enum class Enter { Tidak, Tunai, Hutang };

    PembayaranCalculator(const QList<CartItemModel>& cart, const std::optional<MemberModel>& member,
                         const QVariantMap& pengaturan, const QDateTime& now);

    // The redemption period: both dates readable (a date alone counts from its midnight), now strictly
    // after the start and strictly before the end plus 24 hours.
    static bool tukarPoinBuka(const QVariant& awal, const QVariant& akhir, const QDateTime& now);

    double nilaiTukarPoin() const { return m_nilaiTukar; }
    double kelipatanPoin() const { return m_kelipatan; }
    double grandTotal() const { return m_grandTotal.toDouble(); }
    // Sum of the subtotals of the lines whose item earns points.
    double totalEligible() const { return m_eligible.toDouble(); }
    // One point per whole kelipatan_poin of the eligible total; none when the setting is 0 or less.
    qint64 poinDidapat() const;
    // The points switch is offered: the period is open, redeeming is set up and the member has points.
    bool bisaTukarPoin() const;
    // Value of all the member's points.
    double nilaiSemuaPoin() const;

    bool pakaiPoin() const { return m_pakaiPoin; }
    double diskonPoin() const { return m_diskon.toDouble(); }
    qint64 poinDipakai() const { return m_poinDipakai; }
    double bayar() const { return m_bayar.toDouble(); }

    // The cash paid, as a whole Rupiah.
    void setBayar(double bayar) { m_bayar = Rupiah::fromDouble(bayar); }
    // The cash field's text: dots removed; empty or unreadable gives 0.
    void setBayarText(const QString& text);
    // Switching points on or off; when the cash covered the new amount due it becomes exactly that
    // amount, and the return value is the text the field shows for it, a plain whole number.
    std::optional<QString> setPakaiPoin(bool on);

    double totalTagihan() const { return tagihan().toDouble(); }
    // Cash beyond the sane bound: no button stores it and Enter does nothing.
    bool bayarTerlaluBesar() const;
    bool kurang() const { return m_bayar > Rupiah() && m_bayar < tagihan(); }
    // nullopt: no limit. The limit less the debt as both are shown.
    std::optional<double> sisaLimit() const;
    bool overLimit() const;
    Tombol tombol() const;
    Enter enter() const;
    // The note of the sale: the typed note and, when points were used, " [Tukar N Poin = Diskon Rp X]".
    QString catatan(const QString& typed) const;

private:
    Rupiah tagihan() const { return m_grandTotal - m_diskon; }

    std::optional<MemberModel> m_member;
    double m_nilaiTukar = 100;
    double m_kelipatan = 100000;
    bool m_tukarBuka = false;
    Rupiah m_grandTotal;
    Rupiah m_eligible;

    bool m_pakaiPoin = false;
    Rupiah m_diskon;
    qint64 m_poinDipakai = 0;
    Rupiah m_bayar;
};
