// Random operations across every writer of money and stock, with the shop's promises checked after
// each one: against a model that follows what each operation asked for, and against the stored rows.
// A failure prints its seed (LUMERA_PROPERTY_SEED repeats it) and the sequence shrunk to a short one.
//
// CTest runs 10 000 steps. A longer run by hand (past the test library's five-minute limit):
//   LUMERA_PROPERTY_STEPS=50000 QTEST_FUNCTION_TIMEOUT=7200000 ./tst_writer_invariants

#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>

#include "database/database_helper.h"
#include "support/shop_operations.h"
#include "support/shrink.h"
#include "support/test_env.h"

namespace {

struct Step {
    int op = 0;
    quint32 seed = 0;
};

// What the stored figures must be, followed step by step from what each operation asked for.
struct Model {
    QHash<qint64, double> stok;
    QHash<QString, double> kasbon;
    QHash<QString, double> poin;
    QHash<qint64, double> hutang;
    QHash<QString, double> diskon;  // each stored sale's points discount, by invoice

    void apply(const ShopOperations::Done& done) {
        for (auto it = done.stokDelta.cbegin(); it != done.stokDelta.cend(); ++it)
            stok[it.key()] += it.value();
        for (auto it = done.stokSet.cbegin(); it != done.stokSet.cend(); ++it)
            stok[it.key()] = it.value();
        for (auto it = done.kasbonDelta.cbegin(); it != done.kasbonDelta.cend(); ++it)
            kasbon[it.key()] += it.value();
        for (auto it = done.poinDelta.cbegin(); it != done.poinDelta.cend(); ++it)
            poin[it.key()] += double(it.value());
        for (auto it = done.hutangDelta.cbegin(); it != done.hutangDelta.cend(); ++it)
            hutang[it.key()] += it.value();
        if (done.kind == QLatin1String("KSR"))
            diskon.insert(done.ref, done.diskon);
    }
};

Database& db() {
    return DatabaseHelper::instance().database();
}

bool same(double a, double b) {
    return std::fabs(a - b) < 0.001;
}

Model storedModel() {
    Model m;
    for (const QVariantMap& row : db().rawQuery(QStringLiteral("SELECT id, stok FROM barang")))
        m.stok.insert(row.value("id").toLongLong(), row.value("stok").toDouble());
    for (const QVariantMap& row : db().rawQuery(QStringLiteral("SELECT no_wa, kasbon, poin FROM members"))) {
        m.kasbon.insert(row.value("no_wa").toString(), row.value("kasbon").toDouble());
        m.poin.insert(row.value("no_wa").toString(), row.value("poin").toDouble());
    }
    for (const QVariantMap& row : db().rawQuery(QStringLiteral("SELECT id, hutang FROM supplier")))
        m.hutang.insert(row.value("id").toLongLong(), row.value("hutang").toDouble());
    return m;
}

template <typename K>
void compare(QStringList& faults, const char* what, const QHash<K, double>& expected,
             const QHash<K, double>& stored) {
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (!expected.contains(it.key()) || !same(expected.value(it.key()), it.value()))
            faults << QStringLiteral("%1 %2: tersimpan %3, seharusnya %4")
                          .arg(QLatin1String(what))
                          .arg(it.key())
                          .arg(it.value(), 0, 'f', 3)
                          .arg(expected.value(it.key()), 0, 'f', 3);
    }
    if (expected.size() != stored.size())
        faults << QStringLiteral("%1: %2 baris tersimpan, %3 diharapkan")
                      .arg(QLatin1String(what))
                      .arg(stored.size())
                      .arg(expected.size());
}

// The newest ledger row of each item the step moved carries the stored stock.
void newestSaldo(QStringList& faults, const ShopOperations::Done& done) {
    QList<qint64> ids = done.stokDelta.keys();
    ids += done.stokSet.keys();
    for (qint64 id : ids) {
        const QVariant saldo = db().scalar(
            QStringLiteral("SELECT saldo FROM riwayat_stok WHERE id_barang = ? ORDER BY id DESC LIMIT 1"),
            {id});
        const double stok =
            db().scalar(QStringLiteral("SELECT stok FROM barang WHERE id = ?"), {id}).toDouble();
        if (stok != saldo.toDouble())
            faults << QStringLiteral("barang %1: stok %2, saldo terakhir %3")
                          .arg(id)
                          .arg(stok)
                          .arg(saldo.toDouble());
    }
}

struct Failure {
    qsizetype step = -1;
    QStringList faults;
};

// Runs the steps on a freshly seeded shop; the first step that broke a promise, if any. done counts
// tally counts the committed operations by name, so a run shows what it exercised.
std::optional<Failure> runSteps(const QList<Step>& steps, QMap<QString, int>* tally = nullptr) {
    TestEnv env;
    // What is checked here is the arithmetic of the writers, not the disk: without a sync on every
    // commit ten thousand operations take seconds instead of minutes. The file keeps its write-ahead
    // log; the crash storm keeps the program's own durability settings.
    if (db().mesin() == Mesin::SQLite)
        db().execute(QStringLiteral("PRAGMA synchronous=OFF"));
    ShopOperations::seedShop();
    Model model = storedModel();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        env.clock().advanceMs(1000);
        QRandomGenerator rng(steps.at(i).seed);
        const ShopOperations::Operation& operation = ShopOperations::all().at(steps.at(i).op);
        const auto done = operation.run(rng);
        QStringList faults;
        if (done && tally)
            ++(*tally)[QLatin1String(operation.name)];
        if (done) {
            model.apply(*done);
            faults += ShopInvariants::checkStored(done->kind, done->ref);
            if (done->kind == QLatin1String("KSR"))
                faults += ShopInvariants::checkSaleTotal(done->ref, done->diskon);
            if (done->kind == QLatin1String("RTR")) {
                const QString noFaktur =
                    db().scalar(QStringLiteral("SELECT no_faktur FROM riwayat_retur WHERE id = ?"),
                                {done->ref})
                        .toString();
                faults += ShopInvariants::checkSaleTotal(noFaktur, model.diskon.value(noFaktur));
            }
            newestSaldo(faults, *done);
        }
        const Model stored = storedModel();
        compare(faults, "stok", model.stok, stored.stok);
        compare(faults, "kasbon", model.kasbon, stored.kasbon);
        compare(faults, "poin", model.poin, stored.poin);
        compare(faults, "hutang", model.hutang, stored.hutang);
        // The sweep over every stored row is heavier: now and then, and after the last step.
        if (i % 500 == 499 || i + 1 == steps.size()) {
            faults += ShopInvariants::checkAll();
            for (auto it = model.diskon.cbegin(); it != model.diskon.cend(); ++it)
                faults += ShopInvariants::checkSaleTotal(it.key(), it.value());
        }
        if (!faults.isEmpty())
            return Failure{i, faults};
    }
    return std::nullopt;
}

QString describe(const QList<Step>& steps) {
    QStringList lines;
    for (const Step& s : steps)
        lines << QStringLiteral("  %1 (seed %2)")
                     .arg(QLatin1String(ShopOperations::all().at(s.op).name))
                     .arg(s.seed);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

class TstWriterInvariants : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shrinkFindsTheShortFailingSequence();
    void randomOperationsKeepEveryPromise();
};

// The shrinker on a known fault: a 3 followed later by a 7 among a thousand numbers.
void TstWriterInvariants::shrinkFindsTheShortFailingSequence() {
    QList<int> steps;
    for (int i = 0; i < 1000; ++i)
        steps << i % 10;
    int calls = 0;
    const std::function<bool(const QList<int>&)> fails = [&](const QList<int>& s) {
        ++calls;
        const qsizetype three = s.indexOf(3);
        return three >= 0 && s.indexOf(7, three) >= 0;
    };
    QCOMPARE(shrinkSequence(steps, fails), (QList<int>{3, 7}));
    QVERIFY(calls < 1000);
}

void TstWriterInvariants::randomOperationsKeepEveryPromise() {
    const int count = ShopOperations::envOr("LUMERA_PROPERTY_STEPS", 10000);
    const quint32 seed = ShopOperations::seedFromEnv("LUMERA_PROPERTY_SEED");
    QRandomGenerator rng(seed);
    QList<Step> steps;
    for (int i = 0; i < count; ++i)
        steps.append({ShopOperations::pick(rng), rng.generate()});

    QMap<QString, int> tally;
    const auto failure = runSteps(steps, &tally);
    QStringList committed;
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        committed << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo("%d steps, LUMERA_PROPERTY_SEED=%u; committed: %s", count, seed,
          qPrintable(committed.join(QStringLiteral(", "))));
    if (!failure)
        return;
    // Only what led up to the failure can matter; then as few steps as still fail.
    const QList<Step> prefix = steps.mid(0, failure->step + 1);
    const QList<Step> shortest =
        shrinkSequence<Step>(prefix, [](const QList<Step>& s) { return runSteps(s).has_value(); });
    const auto again = runSteps(shortest);
    QFAIL(qPrintable(
        QStringLiteral(
            "LUMERA_PROPERTY_SEED=%1: step %2 of %3 broke:\n%4\nshrunk to %5 steps:\n%6\nwhich break:\n%7")
            .arg(seed)
            .arg(failure->step + 1)
            .arg(count)
            .arg(failure->faults.join(QLatin1Char('\n')))
            .arg(shortest.size())
            .arg(describe(shortest))
            .arg(again ? again->faults.join(QLatin1Char('\n')) : QStringLiteral("(tidak lagi)"))));
}

QTEST_GUILESS_MAIN(TstWriterInvariants)
#include "tst_writer_invariants.moc"
