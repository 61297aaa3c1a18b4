#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Expiry dates of purchased goods, followed first in, first out.
//
// Every movement into an item's stock (a purchase line, an opening balance, a stock taken in, a
// return, a count that found more) is a lot, in the order the ledger wrote them; the shop sells the
// oldest first. So the stock on hand is made of the newest lots: a lot keeps what of the current stock
// the lots received after it do not cover,
//   sisa = max(0, min(lot quantity, stock now - everything received after the lot)),
// which is the lot's quantity less its part of all that went out (everything received minus the stock
// now), taken from the oldest lots first. The lots with a date are the purchase lines that carry one;
// their quantity is the base units their ledger row took in.
//
// A lot has expired when its date is before today; it expires soon when its date is today or within
// the window (a setting, 30 days unless the shop chose another).
//
// Reads never throw: a failure answers nothing, with the message in *error.
class KedaluwarsaController {
public:
    enum class Saring { Semua, SudahKedaluwarsa, SegeraKedaluwarsa };

    struct Lot {
        qint64 idDetail = 0;  // the purchase line: with the date, the list's key
        qint64 idBarang = 0;
        QString kodeItem;
        QString namaBarang;
        QString satuanDasar;
        QString noFaktur;
        QString batch;
        QDate tglKedaluwarsa;
        double qtyLot = 0;  // base units the line brought in
        double sisa = 0;    // of them still in stock, first in first out
        bool sudahKedaluwarsa = false;
    };

    static KedaluwarsaController& instance();

    // The window of the expiry list in days: the settings' value, or 30.
    int hariBatas();
    // Stores the window as the shop's setting (the owner's): 1 to 3650 days.
    bool simpanHariBatas(int hari, QString* error = nullptr);

    // Lots with stock left whose date falls before today + hari (those already expired included, as the
    // filter says), by date then purchase line, after the key (tgl, idDetail) when given, at most
    // limit of them. One statement, however many items.
    std::optional<QList<Lot>> daftar(const QDate& hariIni, int hari, Saring saring, int limit,
                                     std::optional<QPair<QDate, qint64>> setelah = std::nullopt,
                                     QString* error = nullptr);
    // The item's expired lots that still have stock, oldest date first: what the cashier warns about.
    // Costs one indexed look-up for an item without dated lots.
    std::optional<QList<Lot>> kedaluwarsaBarang(qint64 idBarang, const QDate& hariIni,
                                                QString* error = nullptr);

    // The cashier's warning for these lots, or empty text when there are none.
    static QString pesanPeringatan(const QString& namaBarang, const QList<Lot>& lots);

private:
    KedaluwarsaController() = default;
};
