#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The lower layers are what every module builds on: the database under the records, the records under
// their repositories, all of them and core under the modules. One of them including a header from
// above ties it to that layer and, through it, to everything there. Read from the sources, so a new
// include that runs upward fails here, not in a review.
class TestIncludeDirection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void includesRunDownward_data();
    void includesRunDownward();
};

namespace {

QString sourceRoot() {
    return QDir(QStringLiteral(LUMERA_TEST_FIXTURES "/../../src")).canonicalPath();
}

}  // namespace

void TestIncludeDirection::includesRunDownward_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("above");  // the folders it must not include from
    QTest::newRow("core") << "core"
                          << "modules|ui";
    QTest::newRow("database") << "database"
                              << "models|repository|modules|ui|routes";
    QTest::newRow("models") << "models"
                            << "repository|modules|ui|routes";
    QTest::newRow("repository") << "repository"
                                << "modules|ui|routes";
}

void TestIncludeDirection::includesRunDownward() {
    QFETCH(QString, folder);
    QFETCH(QString, above);
    const QRegularExpression upward(QStringLiteral("^\\s*#\\s*include\\s*\"(%1)/[^\"]*\"").arg(above),
                                    QRegularExpression::MultilineOption);
    const QString root = sourceRoot();
    QVERIFY(!root.isEmpty());
    QStringList found;
    int files = 0;
    QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = upward.globalMatch(text);
        while (matches.hasNext())
            found << QDir(root).relativeFilePath(file.fileName()) + QStringLiteral(": ") +
                         matches.next().captured(0).trimmed();
    }
    QVERIFY2(files > 0, qPrintable(folder));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestIncludeDirection)
#include "tst_include_direction.moc"
