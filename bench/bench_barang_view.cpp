// The items page with a catalogue of 100 000 items: the time to open it (load + table reset + first
// paint) and the time each keystroke in its search box takes, from the typed character to the
// repainted table, for a word typed and erased and for a scanned code. Runs offscreen.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "../tests/support/demo_items.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/barang/view/barang_view.h"

namespace {

QTextStream out(stdout);

struct Stats {
    double median = 0;
    double worst = 0;
};

Stats stats(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms.at(ms.size() / 2), ms.last()};
}

// One keystroke: the edit, the search it starts and the repaint of the table.
double keystroke(QLineEdit* field, const std::function<void()>& edit) {
    QElapsedTimer t;
    t.start();
    edit();
    field->window()->repaint();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

void report(const QString& label, const QList<double>& ms, const QString& extra = {}) {
    const Stats s = stats(ms);
    out << QStringLiteral("%1  median %2 ms  worst %3 ms  (%4 keystrokes)%5\n")
               .arg(label, -44)
               .arg(s.median, 7, 'f', 2)
               .arg(s.worst, 7, 'f', 2)
               .arg(ms.size())
               .arg(extra);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("LUMERA_DATA_DIR", dir.path().toUtf8());
    qputenv("LUMERA_INITIAL_OWNER_PASSWORD", "bench");
    Database& db = DatabaseHelper::instance().database();

    const int itemCount = 100000;
    QElapsedTimer t;
    t.start();
    DemoItems::storeItems(db, DemoItems::generate(itemCount));
    out << "stored " << itemCount << " items in " << t.elapsed() << " ms\n";

    QList<double> opens;
    for (int run = 0; run < 3; ++run) {
        t.restart();
        auto* view = new BarangView;
        view->resize(1600, 900);
        view->show();
        QApplication::processEvents();
        opens << t.nsecsElapsed() / 1e6;
        delete view;
    }
    out << QStringLiteral("open the page (load + table reset + first paint)  median %1 ms  worst %2 ms\n")
               .arg(stats(opens).median, 0, 'f', 1)
               .arg(stats(opens).worst, 0, 'f', 1);

    BarangView view;
    view.resize(1600, 900);
    view.show();
    QApplication::processEvents();
    auto* search = view.findChild<QLineEdit*>("searchField");
    auto* total = view.findChild<QLabel*>("totalLabel");

    for (const QString& word : {QStringLiteral("kopi susu"), QStringLiteral("indomie goreng 85g")}) {
        QList<double> typing;
        QList<double> erasing;
        for (QChar c : word)
            typing << keystroke(search, [&] { search->insert(QString(c)); });
        const QString found = total->text();
        while (!search->text().isEmpty())
            erasing << keystroke(search, [&] { search->backspace(); });
        report(QStringLiteral("type \"%1\"").arg(word), typing, QStringLiteral("  -> %1").arg(found));
        report(QStringLiteral("erase \"%1\" back to the full list").arg(word), erasing);
    }
    QList<double> scan;
    for (QChar c : QStringLiteral("BRG054321"))
        scan << keystroke(search, [&] { search->insert(QString(c)); });
    report(QStringLiteral("scan \"BRG054321\""), scan, QStringLiteral("  -> %1").arg(total->text()));
    search->clear();
    QApplication::processEvents();

    // For comparison: the same word searched in the file on every keystroke.
    auto& controller = BarangController::instance();
    QList<double> query;
    QString typed;
    for (QChar c : QStringLiteral("kopi susu")) {
        typed += c;
        t.restart();
        controller.search(typed);
        query << t.nsecsElapsed() / 1e6;
    }
    report(QStringLiteral("(reference) a database query per keystroke"), query);
    return 0;
}
