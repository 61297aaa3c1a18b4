/*
 * Checks, for each pair of session role and write operation, that the controller either performs
 * the write or refuses it with an "Akses ditolak: akun " message and leaves the database
 * unchanged. The data function expands a permission table into one row per role and operation, and
 * adds two rows for role texts outside the known set. The test writes a fixed fixture, switches
 * the session to the role under test, looks up the operation by name and runs it. Each Operasi
 * pairs the controller call with a query showing whether its write landed, so both the answer and
 * the stored effect are compared with the permission.
 */
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "core/config/session_manager.h"
#include "database/database_helper.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasbon/controller/kasbon_controller.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/stok/controller/stok_controller.h"
#include "modules/supplier/controller/supplier_controller.h"
#include "modules/user/controller/user_controller.h"
#include "support/stok_fixture.h"
#include "support/test_env.h"

namespace {

// Every fixture step, controller write and done check goes through this one connection, so what a
// controller writes is what the checks read back.
Database& db() {
    return DatabaseHelper::instance().database();
}

QVariant one(const QString& sql) {
    return db().scalar(sql);
}

// The member the fixture stores under 081234; update operations start from it so that only the
// field they change differs from the stored row.
MemberModel ani() {
    MemberModel m;
    m.noWa = QStringLiteral("081234");
    m.nama = QStringLiteral("Ani");
    m.kategori = QStringLiteral("Ecer");
    return m;
}

// One operation through its controller: run answers as the controller does (true, or false with the
// refusal in *error); done tells whether its write reached the file.
struct Operasi {
    std::function<bool(QString*)> run;
    // done is read after run whatever run answered, so for a refused call it must be false on the
    // untouched fixture, e.g. the member still owing 50000 rather than 40000.
    std::function<bool()> done;
};

// Looks up the operation by exact name in a table built on the first call; an unknown name gives a
// default Operasi whose run is empty, which the test stops on with QVERIFY(op.run).
Operasi operasi(const QString& name) {
    static const QHash<QString, Operasi> all{
        {"tambah member",
         {[](QString* e) {
              MemberModel m = ani();
              // A number other than the fixture's 081234, so a count of one proves this insert
              // wrote it and the existing member plays no part.
              m.noWa = QStringLiteral("089999");
              return MemberController::instance().insertMember(m, e);
          },
          [] { return one("SELECT COUNT(*) FROM members WHERE no_wa = '089999'").toInt() == 1; }}},
        {"ubah nama member",
         {[](QString* e) {
              MemberModel m = ani();
              // Only nama differs from the stored member; the table lets all three roles make this
              // change.
              m.nama = QStringLiteral("Ani Baru");
              return MemberController::instance().updateMember(m, e);
          },
          [] { return one("SELECT nama FROM members WHERE no_wa = '081234'").toString() == "Ani Baru"; }}},
        {"ubah kategori member",
         {[](QString* e) {
              MemberModel m = ani();
              // Only kategori differs; unlike a nama change, the table lets an ADMIN make it but
              // not a KASIR.
              m.kategori = QStringLiteral("Grosir");
              return MemberController::instance().updateMember(m, e);
          },
          [] { return one("SELECT kategori FROM members WHERE no_wa = '081234'").toString() == "Grosir"; }}},
        {"hapus member",
         {[](QString* e) { return MemberController::instance().deleteMember(QStringLiteral("081234"), e); },
          [] { return one("SELECT COUNT(*) FROM members WHERE no_wa = '081234'").toInt() == 0; }}},
        {"tambah barang",
         {[](QString* e) {
              BarangModel b;
              // A code the fixture does not hold (it holds only A001), so a count of one means
              // this insert wrote it.
              b.kodeItem = QStringLiteral("BRG9");
              b.namaBarang = QStringLiteral("Barang Baru");
              b.satuanDasar = QStringLiteral("PCS");
              return BarangController::instance().insertBarang(b, e);
          },
          [] { return one("SELECT COUNT(*) FROM barang WHERE kode_item = 'BRG9'").toInt() == 1; }}},
        {"sesuaikan stok",
         {[](QString* e) {
              // Passes the stored A001 row as the model; adding 4 PCS "Masuk" to the fixture's 10
              // must leave exactly 14, which done checks.
              const QVariantMap row = db().query("barang", "kode_item = ?", {"A001"}).value(0);
              return StokController::instance().prosesStok(BarangModel::fromMap(row), "Masuk", "PCS", 4, e);
          },
          [] { return one("SELECT stok FROM barang WHERE kode_item = 'A001'").toDouble() == 14.0; }}},
        {"tambah supplier",
         {[](QString* e) {
              SupplierModel s;
              s.nama = QStringLiteral("CV Maju");
              auto& suppliers = SupplierController::instance();
              // addSupplier has no error parameter, so on failure the lambda copies lastError()
              // into *e, making this operation answer like the other controllers.
              const bool ok = suppliers.addSupplier(s);
              if (!ok && e)
                  *e = suppliers.lastError();
              return ok;
          },
          [] { return one("SELECT COUNT(*) FROM supplier WHERE nama = 'CV Maju'").toInt() == 1; }}},
        {"pengeluaran laci",
         {[](QString* e) { return KasbonController::instance().simpanPengeluaran("Beli es", 5000, e); },
          [] { return one("SELECT COUNT(*) FROM pengeluaran").toInt() == 1; }}},
        {"bayar kasbon",
         {[](QString* e) { return KasbonController::instance().bayarKasbon("081234", 10000, nullptr, e); },
          [] { return one("SELECT kasbon FROM members WHERE no_wa = '081234'").toDouble() == 40000.0; }}},
        {"ubah pengaturan",
         {[](QString* e) {
              // A one-column change; done reads the settings row with id 1.
              return PengaturanController::instance().updatePengaturan({{"alamat_toko", "Jl. Baru"}}, e);
          },
          [] { return one("SELECT alamat_toko FROM pengaturan WHERE id = 1").toString() == "Jl. Baru"; }}},
        {"ubah jabatan user",
         {[](QString* e) {
              // sari's id is looked up when the operation runs because the fixture inserts her
              // without fixing an id; she is stored as KASIR, so OWNER is a change done can see.
              const qint64 id = one("SELECT id FROM users WHERE username = 'sari'").toLongLong();
              return UserController::instance().updateUser(id, "Sari", "OWNER", e);
          },
          [] { return one("SELECT role FROM users WHERE username = 'sari'").toString() == "OWNER"; }}},
        {"hapus user",
         {[](QString* e) {
              // Same id lookup as the role change; done expects no row left for sari.
              const qint64 id = one("SELECT id FROM users WHERE username = 'sari'").toLongLong();
              return UserController::instance().deleteUser(id, e);
          },
          [] { return one("SELECT COUNT(*) FROM users WHERE username = 'sari'").toInt() == 0; }}},
    };
    return all.value(name);
}

}  // namespace

class TestHakAkses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operationThroughController_data();
    void operationThroughController();
};

void TestHakAkses::operationThroughController_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("operasi");
    QTest::addColumn<bool>("boleh");
    // The owner may do everything; an admin what its pages give it (items, stock, purchases, members);
    // a cashier rings up and may register and look up members, never change prices or delete.
    const QList<std::tuple<const char*, bool, bool, bool>> table{
        // operation               OWNER  ADMIN  KASIR
        {"tambah member", true, true, true},         {"ubah nama member", true, true, true},
        {"ubah kategori member", true, true, false}, {"hapus member", true, true, false},
        {"tambah barang", true, true, false},        {"sesuaikan stok", true, true, false},
        {"tambah supplier", true, false, false},     {"pengeluaran laci", true, false, false},
        {"bayar kasbon", true, false, false},        {"ubah pengaturan", true, false, false},
        {"ubah jabatan user", true, false, false},   {"hapus user", true, false, false},
    };
    // Three rows per tuple: the 12 operations give 36 rows, and the two rows below make 38.
    for (const auto& [op, owner, admin, kasir] : table) {
        QTest::addRow("OWNER %s", op) << "OWNER" << op << owner;
        QTest::addRow("ADMIN %s", op) << "ADMIN" << op << admin;
        QTest::addRow("KASIR %s", op) << "KASIR" << op << kasir;
    }
    // Any role text the file holds other than the two named ones is a cashier's.
    QTest::newRow("lower-case owner hapus member") << "owner"
                                                   << "hapus member" << false;
    // An empty role makes the test log out instead of logging in; the refusal is then expected to
    // name KASIR.
    QTest::newRow("no role hapus member") << ""
                                          << "hapus member" << false;
}

void TestHakAkses::operationThroughController() {
    QFETCH(QString, role);
    QFETCH(QString, operasi);
    QFETCH(bool, boleh);
    TestEnv env;
    // The fixture, written as the owner: a member owing 50.000, an item with 10 in stock, a cashier.
    MemberModel m = ani();
    QVERIFY(MemberController::instance().insertMember(m));
    // The debt is set with plain SQL; a "bayar kasbon" of 10000 must leave 50000 − 10000 = 40000.
    db().execute("UPDATE members SET kasbon = 50000 WHERE no_wa = '081234'");
    // A001 with 10 in stock is the item "sesuaikan stok" raises to 14.
    StokFixture::storedItem("A001", "Gula", 10);
    // sari is written straight into the table, not through UserController, so that the role change
    // and the delete have a KASIR account to act on.
    db().insert("users", {{"username", "sari"},
                          {"password", "x"},
                          {"nama_lengkap", "Sari"},
                          {"role", "KASIR"},
                          {"status", 1}});
    MemberController::instance().reset();

    // Any non-empty text, including the lower-case "owner", is logged in exactly as given, under
    // user id 2.
    if (role.isEmpty())
        SessionManager::logout();
    else
        SessionManager::loginUser(2, QStringLiteral("Pengguna"), role);
    // The leading :: is needed because the local QString named operasi hides the namespace
    // function.
    const Operasi op = ::operasi(operasi);
    QVERIFY(op.run);
    QString error;
    if (!boleh)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: Akses ditolak: akun "));
    QCOMPARE(op.run(&error), boleh);
    // Checked even when run answered false, so a controller that reports a refusal yet still
    // writes fails here.
    QCOMPARE(op.done(), boleh);
    if (!boleh) {
        QVERIFY2(error.startsWith(QStringLiteral("Akses ditolak: akun ")), qPrintable(error));
        // The refusal must name the role the code acts under: KASIR for no session or the
        // lower-case "owner", otherwise the role text itself, e.g. "ADMIN".
        QVERIFY2(error.contains(role.isEmpty() || role == "owner" ? QStringLiteral("KASIR") : role),
                 qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestHakAkses)
#include "tst_hak_akses.moc"
