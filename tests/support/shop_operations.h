#pragma once

#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Random writes of a working shop, each through the real controller the pages use: the crash storm
// and the invariant property test share them. An operation reads what it needs from the file (the
// items, members and suppliers as stored now), asks its controller, and answers what it committed.
namespace ShopOperations {

// What one committed operation did: its reference for the "stored whole" check, the items whose
// stock moved, and the changes to stock, credit and supplier debt that its inputs call for (worked
// out from what it asked, not from what the controller answered, so a model can follow them).
struct Done {
    QString kind;  // "KSR" sale, "BLI" purchase, "ADJ" adjustment, "CCL" kasbon payment,
                   // "BYR" supplier payment, "EXP" expense, "ITEM" new item, "RTR" sales return,
                   // "IMP" item import
    QString ref;
    double diskon = 0;                // a sale's points discount
    QHash<qint64, double> stokDelta;  // base units added (negative: taken)
    QHash<qint64, double> stokSet;    // stock set to this (a count, a new item, an import)
    QHash<QString, double> kasbonDelta;
    QHash<QString, qint64> poinDelta;
    QHash<qint64, double> hutangDelta;
    // What the storm's child prints after the commit: kind, reference and discount, tab-separated (a
    // reference may hold blanks).
    QString line() const;
    // The printed line read back: kind, ref and diskon.
    static Done fromLine(const QString& line);
};

struct Operation {
    const char* name;
    int weight;
    // nullopt: nothing to do in this state (no debt to pay, ...) or the controller refused.
    std::function<std::optional<Done>(QRandomGenerator&)> run;
};

// Every writer, one entry each. Adding a writer is one entry in the list.
const QList<Operation>& all();
// Picks an operation by weight; returns its index in all().
int pick(QRandomGenerator& rng);

// A count set in the environment for a long run by hand, else the short form's.
int envOr(const char* name, int fallback);
// A seed set in the environment to repeat a run, else a fresh one.
quint32 seedFromEnv(const char* name);

// A small shop stored through the controllers: items with packs and cartons and opening stock,
// members of every category with credit limits, suppliers. Everyone starts owing nothing. Fewer of
// each make writers meet on the same rows more often.
void seedShop(int items = 12, int members = 6, int suppliers = 3);

}  // namespace ShopOperations

// The promises of the file, checked on its stored rows. Every answer is a list of faults in words;
// empty means all kept.
namespace ShopInvariants {

// integrity_check; every sale and purchase whole (header, its lines, a ledger row per line); no line,
// ledger row or payment without its document or owner; stock equal to the saldo of the item's newest
// ledger row; each member's kasbon equal to its credit sales' unpaid rests less its payments and the
// kasbon parts of their returns; every return's parts adding up to its value, within what its sale
// owed and spent in points; no sale total below 0; each supplier's debt equal to its credit purchases'
// rests less its payments.
QStringList checkAll();
// Every item's ledger rows, in the order written, each start from the balance the one before left.
QStringList checkLedgerChain();
// No document number of any kind stored twice.
QStringList checkUniqueNumbers();
// The stored form of one committed operation is there, whole.
QStringList checkStored(const QString& kind, const QString& ref);
// A sale's total equals the sum of its lines (as returns left them) less the points discount that is
// left after its returns gave part of it back as points.
QStringList checkSaleTotal(const QString& noFaktur, double diskon);

}  // namespace ShopInvariants
