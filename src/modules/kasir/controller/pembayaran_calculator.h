#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "models/cart_item_model.h"
#include "modules/member/model/member_model.h"

// The figures of the payment dialog: amount due, points, cash, shortfall, credit limit and which
// buttons are offered. The dialog only shows them and passes them on to the sale.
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
    double grandTotal() const { return m_grandTotal; }
    // Sum of the subtotals of the lines whose item earns points.
    double totalEligible() const { return m_eligible; }
    // One point per whole kelipatan_poin of the eligible total; none when the setting is 0 or less.
    qint64 poinDidapat() const;
    // The points switch is offered: the period is open, redeeming is set up and the member has points.
    bool bisaTukarPoin() const;
    // Value of all the member's points.
    double nilaiSemuaPoin() const;

    bool pakaiPoin() const { return m_pakaiPoin; }
    double diskonPoin() const { return m_diskon; }
    qint64 poinDipakai() const { return m_poinDipakai; }
    double bayar() const { return m_bayar; }

    void setBayar(double bayar) {
        m_bayar = bayar;
        m_bayarTampil.reset();
    }
    // The cash field's text: dots removed; empty or unreadable gives 0. The text this calculator
    // itself put in the field (setPakaiPoin) keeps the exact amount it stands for.
    void setBayarText(const QString& text);
    // Switching points on or off; when the cash covered the new amount due it becomes exactly that
    // amount, and the return value is the text the field shows for it: a whole number, so a
    // fractional amount due shows rounded while the cash stays exact.
    std::optional<QString> setPakaiPoin(bool on);

    double totalTagihan() const { return m_grandTotal - m_diskon; }
    // Cash beyond the sane bound: no button stores it and Enter does nothing.
    bool bayarTerlaluBesar() const;
    bool kurang() const { return m_bayar > 0 && m_bayar < totalTagihan(); }
    // nullopt: no limit.
    std::optional<double> sisaLimit() const;
    bool overLimit() const;
    Tombol tombol() const;
    Enter enter() const;
    // The note of the sale: the typed note and, when points were used, " [Tukar N Poin = Diskon Rp X]".
    QString catatan(const QString& typed) const;

private:
    std::optional<MemberModel> m_member;
    double m_nilaiTukar = 100;
    double m_kelipatan = 100000;
    bool m_tukarBuka = false;
    double m_grandTotal = 0;
    double m_eligible = 0;

    bool m_pakaiPoin = false;
    double m_diskon = 0;
    qint64 m_poinDipakai = 0;
    double m_bayar = 0;
    std::optional<double> m_bayarTampil;  // the value of the text handed out for m_bayar
};
