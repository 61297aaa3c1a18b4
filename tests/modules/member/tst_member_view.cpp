/*
 * Drives MemberView as a user would, through named child widgets, mouse clicks and key presses,
 * and checks both what the page shows and what lands in the members table. The helpers store rows
 * directly, read a row back by number, find widgets by object name and click a table row by its
 * number. The tests cover adding, editing, refusing and deleting members, and the number formats
 * and colours in the table. They also cover live search, refused and failed saves, the Batal
 * button, and what each session role may change. Each test opens its own TestEnv before building
 * the view, so rows stored beforehand are what the page loads.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/config/session_manager.h"
#include "core/widget/error_dialog.h"
#include "core/widget/notice.h"
#include "database/database_helper.h"
#include "modules/member/view/member_view.h"
#include "support/test_env.h"

namespace {

// Fixed stamp for rows stored by storeMember. It differs from the test clock's time, so a save
// that stamps the clock shows up as a change.
const QString kCreated = QStringLiteral("2025-01-02T10:00:00.000");

// Inserts a complete row straight into the table, bypassing the controller. alamat is not empty,
// so an edit that wiped the address would fail the kept-column checks.
void storeMember(const QString& noWa, const QString& nama, const QString& kategori = "Ecer", double total = 0,
                 int poin = 0, double kasbon = 0, double limit = 0) {
    DatabaseHelper::instance().database().insert("members", {{"no_wa", noWa},
                                                             {"nama", nama},
                                                             {"alamat", "Jl. Lama 1"},
                                                             {"kategori", kategori},
                                                             {"total_belanja", total},
                                                             {"poin", poin},
                                                             {"kasbon", kasbon},
                                                             {"limit_kasbon", limit},
                                                             {"created_at", kCreated},
                                                             {"updated_at", kCreated}});
}

// Returns an empty map when no row has this number, which the delete checks use to prove that a
// row is gone.
QVariantMap storedRow(const QString& noWa) {
    const auto rows = DatabaseHelper::instance().database().query("members", "no_wa = ?", {noWa});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Looks a child up by type and object name. Every widget the tests touch is reached this way, so
// these object names are part of what the view must keep.
template <typename T>
T* field(QWidget& view, const char* name) {
    T* w = view.findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(w);
    return w;
}

QLineEdit* line(QWidget& view, const char* name) {
    return field<QLineEdit>(view, name);
}

// The visibility check makes a click on a button that the view has hidden fail the test, with the
// button's name as the message.
void click(QWidget& view, const char* name) {
    QPushButton* button = field<QPushButton>(view, name);
    QVERIFY2(button->isVisible(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Reads the display text of one table column from top to bottom. Column 0 is the running number, 1
// the number, 2 the name, and 3 to 6 the category, total, poin and kasbon.
QStringList column(QWidget& view, int c) {
    auto* table = field<QTableView>(view, "memberTable");
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        out << table->model()->index(r, c).data().toString();
    return out;
}

// Clicks the row of the member with this number, as a user would.
bool clickRow(QWidget& view, const QString& noWa) {
    auto* table = field<QTableView>(view, "memberTable");
    // Finds the row by its number in column 1, then clicks the centre of its name cell after
    // scrolling it into view, so the click lands inside the viewport.
    const int row = int(column(view, 1).indexOf(noWa));
    if (row < 0)
        return false;
    const QModelIndex index = table->model()->index(row, 2);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    return true;
}

// Gives an empty string when no notice is showing, so a comparison against a message fails rather
// than dereferencing null.
QString noticeText(QWidget& view) {
    QLabel* label = Notice::current(&view);
    return label ? label->text() : QString();
}

// Waits until an ErrorDialog child exists and is visible, since it may appear after the click
// returns. Returns null on timeout so callers can QVERIFY the result.
ErrorDialog* errorDialog(QWidget& view) {
    ErrorDialog* dialog = nullptr;
    const bool shown =
        QTest::qWaitFor([&] { return (dialog = view.findChild<ErrorDialog*>()) && dialog->isVisible(); });
    return shown ? dialog : nullptr;
}

// A fixed size large enough for the table and the detail panel, plus waiting for exposure, makes
// row positions and visibility checks match what is on screen.
void openPage(MemberView& view) {
    view.resize(1400, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

}  // namespace

class TestMemberView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addEditRefuseDuplicateDelete();
    void formatsAndColours_data();
    void formatsAndColours();
    void search_data();
    void search();
    void refusedSaves_data();
    void refusedSaves();
    void failedWriteKeepsTheForm_data();
    void failedWriteKeepsTheForm();
    void batal();
    void whatTheRoleMayDo_data();
    void whatTheRoleMayDo();
};

// One view is kept through adding, editing, a refused duplicate and deleting, so each step also
// checks the page state that the previous step left behind.
void TestMemberView::addEditRefuseDuplicateDelete() {
    TestEnv env;
    storeMember("081200001111", "Budi", "Grosir", 250000.4, 12, 15000, 500000);
    const QVariantMap budi = storedRow("081200001111");
    MemberView view;
    openPage(view);
    // Opening the page puts focus in the search field and keeps the detail panel hidden until a
    // member is chosen or added.
    QTRY_COMPARE(QApplication::focusWidget(), line(view, "searchField"));
    QVERIFY(!field<QWidget>(view, "detailPanel")->isVisible());

    // Add: the number keeps digits only, also when pasted.
    click(view, "tambahBaruButton");
    QVERIFY(!line(view, "noWaField")->isReadOnly());
    QCOMPARE(line(view, "totalBelanjaField")->text(), QStringLiteral("0"));
    QCOMPARE(line(view, "kasbonField")->text(), QStringLiteral("0"));
    // Pasting "0812-33" gives 081233, and typing " 44-a" adds only 44, so non-digits are dropped
    // both when pasted and when typed.
    QApplication::clipboard()->setText("0812-33");
    line(view, "noWaField")->setFocus();
    QTest::keyClick(line(view, "noWaField"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(line(view, "noWaField")->text(), QStringLiteral("081233"));
    QTest::keyClicks(line(view, "noWaField"), " 44-a");
    QCOMPARE(line(view, "noWaField")->text(), QStringLiteral("08123344"));
    // The name is stored trimmed, and one Down press on the category combo from its starting item
    // selects Warung.
    QTest::keyClicks(line(view, "namaField"), "  Citra Lestari ");
    QTest::keyClicks(field<QPlainTextEdit>(view, "alamatField"), "Jl. Mawar 2");
    auto* kategori = field<QComboBox>(view, "kategoriField");
    QVERIFY(kategori->isEnabled());
    kategori->setFocus();
    QTest::keyClick(kategori, Qt::Key_Down);
    QCOMPARE(kategori->currentText(), QStringLiteral("Warung"));
    click(view, "simpanButton");
    QCOMPARE(noticeText(view), QStringLiteral("Data berhasil disimpan!"));
    QVariantMap citra = storedRow("08123344");
    QCOMPARE(citra.value("nama").toString(), QStringLiteral("Citra Lestari"));
    QCOMPARE(citra.value("alamat").toString(), QStringLiteral("Jl. Mawar 2"));
    QCOMPARE(citra.value("kategori").toString(), QStringLiteral("Warung"));
    for (const char* zero : {"total_belanja", "poin", "kasbon", "limit_kasbon"})
        QCOMPARE(citra.value(zero).toDouble(), 0.0);
    // A new row carries the test clock's time in both stamps. The form then turns read-only with
    // Ubah offered, and the table lists both members by name.
    QCOMPARE(citra.value("created_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    QCOMPARE(citra.value("updated_at").toString(), QStringLiteral("2025-03-05T09:07:00.000"));
    QVERIFY(line(view, "noWaField")->isReadOnly());
    QVERIFY(field<QPushButton>(view, "ubahButton")->isVisible());
    QCOMPARE(column(view, 2), (QStringList{"Budi", "Citra Lestari"}));

    // Edit a stored member: only name, address and category move; the number stays locked.
    QVERIFY(clickRow(view, "081200001111"));
    QCOMPARE(line(view, "namaField")->text(), QStringLiteral("Budi"));
    // Money fields round to whole numbers with dots as thousands separators, so the stored
    // 250000.4 shows as 250.000.
    QCOMPARE(line(view, "totalBelanjaField")->text(), QStringLiteral("250.000"));
    QCOMPARE(line(view, "poinField")->text(), QStringLiteral("12"));
    QCOMPARE(line(view, "kasbonField")->text(), QStringLiteral("15.000"));
    QVERIFY(line(view, "namaField")->isReadOnly());
    QVERIFY(!kategori->isEnabled());
    // The form stays read-only until Ubah is clicked; after that, the name and the category open
    // while the number stays locked.
    click(view, "ubahButton");
    QVERIFY(line(view, "noWaField")->isReadOnly());
    QVERIFY(!line(view, "namaField")->isReadOnly());
    QVERIFY(kategori->isEnabled());
    line(view, "namaField")->selectAll();
    QTest::keyClicks(line(view, "namaField"), "Budi Santoso");
    // Advancing the clock one minute makes the new updated_at differ from the old one. The loop
    // then checks every other column against the row read before the edit.
    env.clock().advanceMs(60000);
    click(view, "simpanButton");
    QCOMPARE(noticeText(view), QStringLiteral("Data berhasil disimpan!"));
    QVariantMap edited = storedRow("081200001111");
    QCOMPARE(edited.value("nama").toString(), QStringLiteral("Budi Santoso"));
    QCOMPARE(edited.value("updated_at").toString(), QStringLiteral("2025-03-05T09:08:00.000"));
    for (const char* kept :
         {"total_belanja", "poin", "kasbon", "limit_kasbon", "created_at", "kategori", "alamat"})
        QCOMPARE(edited.value(kept), budi.value(kept));

    // A number already stored is refused; the stored member and the typed form stay.
    click(view, "tambahBaruButton");
    QTest::keyClicks(line(view, "noWaField"), "081200001111");
    QTest::keyClicks(line(view, "namaField"), "Penyusup");
    click(view, "simpanButton");
    // The dialog text names the number. The form stays in add mode with the typed name, and the
    // dialog must be gone after Close before the test goes on.
    ErrorDialog* dialog = errorDialog(view);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>("errorMessage")->text(),
             QStringLiteral("Gagal! Nomor WA 081200001111 sudah terdaftar."));
    QCOMPARE(storedRow("081200001111"), edited);
    QVERIFY(field<QPushButton>(view, "simpanButton")->isVisible());
    QCOMPARE(line(view, "namaField")->text(), QStringLiteral("Penyusup"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    QTRY_VERIFY(!view.findChild<ErrorDialog*>());

    // Delete: "TIDAK" keeps the member, "YA" removes it and empties the panel.
    click(view, "batalButton");
    QVERIFY(clickRow(view, "08123344"));
    // Each answer follows a fresh Hapus click and a dialog titled Konfirmasi Hapus, which must
    // close before the next round. After YA, only the other member remains listed, and the panel
    // hides.
    for (const char* answer : {"tidakButton", "yaButton"}) {
        click(view, "hapusButton");
        QDialog* confirm = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            return (confirm = view.findChild<QDialog*>("confirmDeleteDialog")) && confirm->isVisible();
        }));
        QCOMPARE(confirm->windowTitle(), QStringLiteral("Konfirmasi Hapus"));
        QTest::mouseClick(confirm->findChild<QPushButton*>(answer), Qt::LeftButton);
        QTRY_VERIFY(!view.findChild<QDialog*>("confirmDeleteDialog"));
    }
    QVERIFY(storedRow("08123344").isEmpty());
    QVERIFY(!storedRow("081200001111").isEmpty());
    QCOMPARE(column(view, 1), QStringList{"081200001111"});
    QVERIFY(!field<QWidget>(view, "detailPanel")->isVisible());
}

// Totals and kasbon round to whole numbers with dot separators, so 7654321.5 shows as 7.654.322,
// and a kasbon of 0.4 shows 0 yet is still coloured as owed. Ecer is plain, Grosir and Warung get
// their own bold colours, and any other category is bold in the plain colour.
void TestMemberView::formatsAndColours_data() {
    QTest::addColumn<QString>("kategori");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("poin");
    QTest::addColumn<double>("kasbon");
    QTest::addColumn<QStringList>("shown");  // total, poin, kasbon
    QTest::addColumn<QString>("kategoriColour");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("kasbonColour");
    QTest::newRow("Ecer, no kasbon") << "Ecer" << 0.0 << 0 << 0.0 << QStringList{"0", "0", "0"} << "#212121"
                                     << false << "#212121";
    QTest::newRow("Grosir, kasbon") << "Grosir" << 7654321.5 << 1250 << 1500000.0
                                    << QStringList{"7.654.322", "1.250", "1.500.000"} << "#b71c1c" << true
                                    << "#d32f2f";
    QTest::newRow("Warung") << "Warung" << 999.0 << 7 << 0.4 << QStringList{"999", "7", "0"} << "#0d47a1"
                            << true << "#d32f2f";
    QTest::newRow("other category") << "Member VIP" << 1000.0 << 0 << 0.0 << QStringList{"1.000", "0", "0"}
                                    << "#212121" << true << "#212121";
}

void TestMemberView::formatsAndColours() {
    QFETCH(QString, kategori);
    QFETCH(double, total);
    QFETCH(int, poin);
    QFETCH(double, kasbon);
    QFETCH(QStringList, shown);
    QFETCH(QString, kategoriColour);
    QFETCH(bool, bold);
    QFETCH(QString, kasbonColour);
    TestEnv env;
    storeMember("0811", "Ani", kategori, total, poin, kasbon);
    MemberView view;
    openPage(view);
    auto* model = field<QTableView>(view, "memberTable")->model();
    QCOMPARE(model->rowCount(), 1);
    // Reads row 0, the only member. Column 0 holds the running number, starting at 1.
    const auto cell = [&](int c, int role = Qt::DisplayRole) { return model->index(0, c).data(role); };
    QCOMPARE(cell(0).toString(), QStringLiteral("1"));
    QCOMPARE((QStringList{cell(4).toString(), cell(5).toString(), cell(6).toString()}), shown);
    QCOMPARE(cell(3, Qt::ForegroundRole).value<QColor>().name(), kategoriColour);
    QCOMPARE(cell(3, Qt::FontRole).value<QFont>().bold(), bold);
    QCOMPARE(cell(6, Qt::ForegroundRole).value<QColor>().name(), kasbonColour);
    QVERIFY(cell(6, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    QVERIFY(cell(2, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);

    // The selected member's row is tinted; the panel shows the same formats.
    QVERIFY(!cell(2, Qt::BackgroundRole).isValid());
    QVERIFY(clickRow(view, "0811"));
    QCOMPARE(cell(2, Qt::BackgroundRole).value<QColor>().name(), QStringLiteral("#ffebee"));
    QCOMPARE((QStringList{line(view, "totalBelanjaField")->text(), line(view, "poinField")->text(),
                          line(view, "kasbonField")->text()}),
             shown);
    // A category outside the three is kept as stored when only the name changes.
    click(view, "ubahButton");
    // Appending " B" and saving must leave an unknown category such as "Member VIP" as stored, not
    // replaced by a combo item.
    QTest::keyClicks(line(view, "namaField"), " B");
    click(view, "simpanButton");
    QCOMPARE(storedRow("0811").value("kategori").toString(), kategori);
    QCOMPARE(storedRow("0811").value("nama").toString(), QStringLiteral("Ani B"));
}

// Search matches the name in any case or any part of the number. Blank text shows everyone, sorted
// by name with capitals first.
void TestMemberView::search_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("name, any case") << "bUdI" << QStringList{"BUDI Santoso", "budiman"};
    QTest::newRow("number part") << "0899" << QStringList{"Siti"};
    QTest::newRow("no match") << "zzz" << QStringList{};
    QTest::newRow("blank shows all") << "   " << QStringList{"Agus", "BUDI Santoso", "Siti", "budiman"};
}

void TestMemberView::search() {
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    TestEnv env;
    storeMember("081211110000", "Siti");
    storeMember("081255550000", "budiman");
    storeMember("081299990000", "Agus");
    storeMember("089912340000", "Siti");
    // The rename after storing gives one member an all-capital name, which the any-case row needs
    // to exercise.
    DatabaseHelper::instance().database().execute("UPDATE members SET nama = 'BUDI Santoso' WHERE no_wa = ?",
                                                  {"081211110000"});
    MemberView view;
    openPage(view);
    QVERIFY(clickRow(view, "081299990000"));
    QTest::keyClicks(line(view, "searchField"), typed);
    QCOMPARE(column(view, 2), names);
    // The chosen member stays in the panel even when its row is filtered out.
    QCOMPARE(line(view, "namaField")->text(), QStringLiteral("Agus"));
    // Select-all followed by Backspace clears the search. All four rows return, numbered 1 to 4
    // again, so the running number follows the rows on show.
    QTest::keyClick(line(view, "searchField"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line(view, "searchField"), Qt::Key_Backspace);
    QCOMPARE(column(view, 2), (QStringList{"Agus", "BUDI Santoso", "Siti", "budiman"}));
    QCOMPARE(column(view, 0), (QStringList{"1", "2", "3", "4"}));
}

// Spaces typed into the number field are dropped as non-digits, so the blank-number row reaches
// the save empty, just like the empty one. Each case must show the same notice, write no row and
// keep the form open.
void TestMemberView::refusedSaves_data() {
    QTest::addColumn<QString>("noWa");
    QTest::addColumn<QString>("nama");
    QTest::newRow("blank number") << "   "
                                  << "Ani";
    QTest::newRow("no number") << ""
                               << "Ani";
    QTest::newRow("blank name") << "0812"
                                << "   ";
}

void TestMemberView::refusedSaves() {
    QFETCH(QString, noWa);
    QFETCH(QString, nama);
    TestEnv env;
    MemberView view;
    openPage(view);
    click(view, "tambahBaruButton");
    QTest::keyClicks(line(view, "noWaField"), noWa);
    QTest::keyClicks(line(view, "namaField"), nama);
    click(view, "simpanButton");
    QCOMPARE(noticeText(view), QStringLiteral("Nomor WA dan Nama wajib diisi!"));
    QVERIFY(field<QPushButton>(view, "simpanButton")->isVisible());
    QCOMPARE(DatabaseHelper::instance().database().scalar("SELECT COUNT(*) FROM members").toInt(), 0);
}

void TestMemberView::failedWriteKeepsTheForm_data() {
    QTest::addColumn<bool>("adding");
    QTest::newRow("insert") << true;
    QTest::newRow("update") << false;
}

// A trigger aborting the chosen statement makes the database write fail. The error dialog must
// carry the trigger's message, and no success notice may show. The form must keep the typed name
// and its mode, and the stored row and the row count must stay unchanged.
void TestMemberView::failedWriteKeepsTheForm() {
    QFETCH(bool, adding);
    TestEnv env;
    Database& db = DatabaseHelper::instance().database();
    storeMember("0811", "Ani", "Ecer", 5000, 1, 2000, 10000);
    const QVariantMap before = storedRow("0811");
    db.execute(QStringLiteral(
                   "CREATE TRIGGER tolak BEFORE %1 ON members BEGIN SELECT RAISE(ABORT, 'disk penuh'); END")
                   .arg(adding ? "INSERT" : "UPDATE"));
    MemberView view;
    openPage(view);
    if (adding) {
        click(view, "tambahBaruButton");
        QTest::keyClicks(line(view, "noWaField"), "0822");
    } else {
        QVERIFY(clickRow(view, "0811"));
        click(view, "ubahButton");
        // Clearing first makes the typed text the whole name, matching the add branch.
        line(view, "namaField")->clear();
    }
    QTest::keyClicks(line(view, "namaField"), "Nama Baru");
    click(view, "simpanButton");
    ErrorDialog* dialog = errorDialog(view);
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<QLabel*>("errorMessage")->text().contains("disk penuh"));
    QVERIFY(noticeText(view) != QStringLiteral("Data berhasil disimpan!"));
    QVERIFY(field<QPushButton>(view, "simpanButton")->isVisible());
    QCOMPARE(line(view, "namaField")->text(), QStringLiteral("Nama Baru"));
    QCOMPARE(line(view, "noWaField")->isReadOnly(), !adding);
    QCOMPARE(storedRow("0811"), before);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM members").toInt(), 1);
}

// With nothing selected, Batal hides the panel. On a new form over stored members, Batal falls
// back to showing Ani read-only. On an edited stored member, Batal restores the stored values and
// offers Ubah again, while the stored row keeps its name.
void TestMemberView::batal() {
    TestEnv env;
    MemberView view;
    openPage(view);
    // Nothing to fall back to: the panel empties.
    click(view, "tambahBaruButton");
    click(view, "batalButton");
    QVERIFY(!field<QWidget>(view, "detailPanel")->isVisible());

    storeMember("0822", "Zaki");
    storeMember("0811", "Ani");
    // A new view is opened so that the two rows stored after the first opening are loaded with the
    // page.
    view.close();
    MemberView reopened;
    openPage(reopened);
    click(reopened, "tambahBaruButton");
    QTest::keyClicks(line(reopened, "namaField"), "Belum disimpan");
    click(reopened, "batalButton");
    QCOMPARE(line(reopened, "namaField")->text(), QStringLiteral("Ani"));
    QVERIFY(line(reopened, "namaField")->isReadOnly());

    // On a stored member, "Batal" drops the edits.
    QVERIFY(clickRow(reopened, "0822"));
    click(reopened, "ubahButton");
    QTest::keyClicks(line(reopened, "namaField"), " diubah");
    click(reopened, "batalButton");
    QCOMPARE(line(reopened, "namaField")->text(), QStringLiteral("Zaki"));
    QVERIFY(field<QPushButton>(reopened, "ubahButton")->isVisible());
    QCOMPARE(storedRow("0822").value("nama").toString(), QStringLiteral("Zaki"));
}

// KASIR may neither change the price category nor delete; ADMIN and OWNER may do both.
void TestMemberView::whatTheRoleMayDo_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("hargaDanHapus");  // may change the price category and delete
    QTest::newRow("KASIR") << "KASIR" << false;
    QTest::newRow("ADMIN") << "ADMIN" << true;
    QTest::newRow("OWNER") << "OWNER" << true;
}

void TestMemberView::whatTheRoleMayDo() {
    QFETCH(QString, role);
    QFETCH(bool, hargaDanHapus);
    TestEnv env;
    storeMember("0811", "Ani", "Ecer", 0, 0, 90000);
    // The role logged in before the view is built decides which controls the view offers.
    SessionManager::loginUser(5, QStringLiteral("Petugas"), role);
    MemberView view;
    openPage(view);

    // A member who owes kasbon: only a role that may delete members is offered "Hapus".
    QVERIFY(clickRow(view, "0811"));
    QCOMPARE(field<QPushButton>(view, "hapusButton")->isVisible(), hargaDanHapus);
    click(view, "ubahButton");
    auto* kategori = field<QComboBox>(view, "kategoriField");
    QCOMPARE(kategori->isEnabled(), hargaDanHapus);
    // The name and the address may be corrected by every role.
    QTest::keyClicks(line(view, "namaField"), " Lestari");
    // Only roles that may change the category pick Grosir. KASIR's save must keep Ecer while its
    // name change still goes through.
    if (hargaDanHapus)
        kategori->setCurrentText(QStringLiteral("Grosir"));
    click(view, "simpanButton");
    QTRY_COMPARE(noticeText(view), QStringLiteral("Data berhasil disimpan!"));
    QCOMPARE(storedRow("0811").value("nama").toString(), QStringLiteral("Ani Lestari"));
    QCOMPARE(storedRow("0811").value("kategori").toString(),
             hargaDanHapus ? QStringLiteral("Grosir") : QStringLiteral("Ecer"));

    // Every role registers a new member, in any category.
    click(view, "tambahBaruButton");
    QVERIFY(kategori->isEnabled());
}

// The widgets need the full QApplication that QTEST_MAIN creates, unlike the model tests, which
// run without a GUI.
QTEST_MAIN(TestMemberView)
#include "tst_member_view.moc"
