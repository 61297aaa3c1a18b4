// Opens the members page on a shop of 20 000 members and types into its search field key by key, as a
// user would, timing each keystroke until the table has been redrawn. Prints median and worst. A
// keystroke reads the members again only when the file changed since the last read; the last line
// times that case.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "../tests/support/demo_items.h"
#include "database/database_helper.h"
#include "modules/member/view/member_view.h"

namespace {

QTextStream out(stdout);

void report(const QString& label, QList<qint64> times) {
    std::sort(times.begin(), times.end());
    out << QStringLiteral("%1  median %2 ms  worst %3 ms  (%4 runs)\n")
               .arg(label, -44)
               .arg(times.at(times.size() / 2) / 1e6, 8, 'f', 2)
               .arg(times.last() / 1e6, 8, 'f', 2)
               .arg(times.size());
    out.flush();
}

// One key as the window delivers it, then everything it triggers, painting included.
qint64 press(QWidget* field, int key, const QString& text) {
    QElapsedTimer t;
    t.start();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &up);
    QApplication::processEvents();
    return t.nsecsElapsed();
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
    const int memberCount = 20000;
    DemoItems::storeMembers(db, DemoItems::generateMembers(memberCount));
    out << "stored " << db.scalar("SELECT COUNT(*) FROM members").toInt() << " members\n";

    // A write elsewhere (a sale, a kasbon payment) before each opening makes the page read every member.
    const auto writeElsewhere = [&] {
        db.execute(QStringLiteral("UPDATE members SET poin = poin + 1 WHERE no_wa = ?"),
                   {QStringLiteral("081200000007")});
    };
    QList<qint64> opens;
    for (int i = 0; i < 5; ++i) {
        writeElsewhere();
        QElapsedTimer t;
        t.start();
        auto* view = new MemberView;
        view->resize(1400, 900);
        view->show();
        QApplication::processEvents();
        opens << t.nsecsElapsed();
        if (view->findChild<QTableView*>("memberTable")->model()->rowCount() != memberCount) {
            out << "the page did not list every member\n";
            return 1;
        }
        delete view;
    }
    report("open the page (load 20 000 + first frame)", opens);

    MemberView view;
    view.resize(1400, 900);
    view.show();
    QApplication::processEvents();
    auto* search = view.findChild<QLineEdit*>("searchField");
    auto* table = view.findChild<QTableView*>("memberTable");
    search->setFocus();

    QList<qint64> keys;
    const auto typeText = [&](const QString& text) {
        for (const QChar c : text)
            keys << press(search, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
    };
    const auto erase = [&](int n) {
        for (int i = 0; i < n; ++i)
            keys << press(search, Qt::Key_Backspace, QString());
    };
    for (int round = 0; round < 3; ++round) {
        typeText(QStringLiteral("budi 1"));
        const int budi = table->model()->rowCount();
        erase(6);  // the last one brings back all 20 000
        typeText(QStringLiteral("0812000"));
        const int numbers = table->model()->rowCount();
        erase(7);
        if (round == 0)
            out << "rows after \"budi 1\": " << budi << ", after \"0812000\": " << numbers
                << ", after clearing: " << table->model()->rowCount() << "\n";
    }
    report("search keystroke (typing, erasing, to redraw)", keys);

    QList<qint64> afterWrite;
    for (int i = 0; i < 5; ++i) {
        writeElsewhere();
        afterWrite << press(search, Qt::Key_A, QStringLiteral("a"));
        press(search, Qt::Key_Backspace, QString());
    }
    report("keystroke right after a write elsewhere", afterWrite);
    DatabaseHelper::instance().close();
    return 0;
}
