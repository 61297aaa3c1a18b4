/*
 * Builds the settings page: a stack of a spinner page and a scrolled form. The form holds theme
 * buttons, shop and point fields, date fields set only through a picker, the scale-label panel and
 * a database box. _loadData fills the fields from PengaturanForm and the stored label rule;
 * _simpanPengaturan validates, writes through PengaturanController, then reloads. Database buttons
 * and the backup panel's restore all run through _jalankanOperasiDatabase, which disables the
 * buttons, shows a lazily made progress dialog and reports the returned message.
 */
#include "modules/pengaturan/view/pengaturan_view.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/page_titles.h"
#include "core/platform/clock.h"
#include "core/widget/base_layout.h"
#include "core/widget/busy_spinner.h"
#include "core/widget/notice.h"
#include "modules/barang/controller/backup_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/pengaturan/view/backup_otomatis_panel.h"
#include "modules/pengaturan/view/label_timbangan_panel.h"
#include "modules/pengaturan/view/tanggal_picker_dialog.h"
#include "routes/navigator.h"

namespace {

// Indices into m_stack; the constructor adds the spinner page first and the scrolled form second,
// and the two must stay in step.
enum Page { Loading, Form };

struct Tema {
    const char* nama;
    QColor warna;
};

// Built once; the list order is the order of the theme buttons.
const QList<Tema>& temaList() {
    static const QList<Tema> list = {{"CRIMSON", AppColor::kCrimson},
                                     {"ROYAL BLUE", AppColor::kRoyalBlue},
                                     {"GRAPHITE", AppColor::kGraphite},
                                     {"EMERALD", AppColor::kEmerald}};
    return list;
}

// The round sample of a theme colour.
QIcon swatch(const QColor& color) {
    // An 18px circle inset by 1px in a transparent 20x20 pixmap, so the antialiased edge is not
    // clipped.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 18, 18));
    return QIcon(pixmap);
}

QLabel* sectionHeading(const QString& icon, const QString& text) {
    auto* label = new QLabel(icon + QStringLiteral("  ") + text);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 15px; margin-top: 8px;")
                             .arg(AppColor::primary().name()));
    return label;
}

QLabel* fieldLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #757575; font-weight: bold;"));
    return label;
}

QLabel* note(const QString& text, const QString& color = QStringLiteral("#757575")) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-style: italic;").arg(color));
    return label;
}

// Adds the label and then the field to the layout, so fields appear in call order.
QLineEdit* lineField(QVBoxLayout* layout, const QString& label, const QString& name) {
    layout->addWidget(fieldLabel(label));
    auto* field = new QLineEdit;
    field->setObjectName(name);
    layout->addWidget(field);
    return field;
}

}  // namespace

PengaturanView::PengaturanView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pengaturanView"));
    m_stack = new QStackedWidget;
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    auto* spinner = new BusySpinner(AppColor::primary(), 32);
    spinner->setObjectName(QStringLiteral("loadingIndicator"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerPage);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The form is built before _loadData runs, so every field exists when data is written into it.
    scroll->setWidget(_buildForm());
    m_stack->addWidget(scroll);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/pengaturan"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, m_stack, QStringLiteral("/pengaturan")));
    _loadData();
}

QWidget* PengaturanView::_buildForm() {
    auto* form = new QWidget;
    auto* col = new QVBoxLayout(form);
    col->addWidget(_buildTema());

    col->addWidget(sectionHeading(QStringLiteral("⌂"), QStringLiteral("Identitas Struk & Toko")));
    m_namaToko = lineField(col, QStringLiteral("Nama Toko"), QStringLiteral("namaTokoField"));
    m_alamatToko =
        lineField(col, QStringLiteral("Alamat Toko (Muncul di Struk)"), QStringLiteral("alamatTokoField"));
    m_noWaToko =
        lineField(col, QStringLiteral("No WA Toko (Muncul di Struk)"), QStringLiteral("noWaTokoField"));
    m_noWaBos =
        lineField(col, QStringLiteral("No WA Bos (Buat Terima Laporan)"), QStringLiteral("noWaBosField"));
    m_kelipatanPoin = lineField(col, QStringLiteral("Kelipatan Poin"), QStringLiteral("kelipatanPoinField"));
    col->addWidget(note(QStringLiteral("*Pelanggan dapat 1 poin tiap belanja kelipatan ini")));
    // Only a hint for on-screen input methods; any text can still be typed, which parseAngka and
    // periksa then deal with.
    for (QLineEdit* f : {m_noWaToko, m_noWaBos, m_kelipatanPoin})
        f->setInputMethodHints(Qt::ImhDigitsOnly);
    m_pecahanKertas = lineField(col, QStringLiteral("Pecahan Uang Kertas (Hitung Laci)"),
                                QStringLiteral("pecahanKertasField"));
    m_pecahanLogam = lineField(col, QStringLiteral("Pecahan Uang Logam (Hitung Laci)"),
                               QStringLiteral("pecahanLogamField"));
    col->addWidget(
        note(QStringLiteral("*Pisahkan dengan koma, cth: 100.000, 50.000. Kosong = pecahan Rupiah biasa")));

    auto* poin = new QFrame;
    poin->setObjectName(QStringLiteral("poinBox"));
    poin->setStyleSheet(
        QStringLiteral("QFrame#poinBox { background: #FFF3E0; border: 1px solid #FFB74D; "
                       "border-radius: 8px; }"));
    auto* poinLayout = new QVBoxLayout(poin);
    auto* poinHeading = new QLabel(QStringLiteral("★  Pengaturan Poin & THR Lebaran"));
    poinHeading->setStyleSheet(QStringLiteral("color: #E65100; font-weight: bold;"));
    poinLayout->addWidget(poinHeading);
    m_nilaiTukarPoin = lineField(poinLayout, QStringLiteral("Nilai Tukar 1 Poin (Rupiah)"),
                                 QStringLiteral("nilaiTukarPoinField"));
    m_nilaiTukarPoin->setInputMethodHints(Qt::ImhDigitsOnly);
    poinLayout->addWidget(
        note(QStringLiteral("*Contoh: Isi 100. Jika member punya 50 poin, setara potongan Rp 5.000")));
    poinLayout->addWidget(fieldLabel(QStringLiteral("Jendela Waktu Penukaran (Musim Lebaran)")));
    auto* dates = new QGridLayout;
    // Each date field gets this view as its event filter, which turns a click or Enter, Return or
    // Space into the picker.
    auto tanggalField = [this, dates](int column, const QString& label, const QString& name) {
        dates->addWidget(fieldLabel(label), 0, column);
        auto* field = new QLineEdit;
        field->setObjectName(name);
        // Only the picker writes a date: the field takes no typing and cannot be emptied.
        field->setReadOnly(true);
        field->setPlaceholderText(QStringLiteral("▦  Pilih tanggal"));
        field->installEventFilter(this);
        dates->addWidget(field, 1, column);
        return field;
    };
    m_tglAwalTukar = tanggalField(0, QStringLiteral("Dibuka Tanggal"), QStringLiteral("tglAwalTukarField"));
    m_tglAkhirTukar =
        tanggalField(1, QStringLiteral("Ditutup Tanggal"), QStringLiteral("tglAkhirTukarField"));
    poinLayout->addLayout(dates);
    poinLayout->addWidget(
        note(QStringLiteral("*Diluar tanggal ini, kasir tidak bisa memotong poin/mencetak voucher. "
                            "Pelanggan hanya bisa mengumpulkan poin."),
             QStringLiteral("#C62828")));
    col->addWidget(poin);

    col->addWidget(fieldLabel(QStringLiteral("Pesan Bawah Struk")));
    m_pesanStruk = new QPlainTextEdit;
    m_pesanStruk->setObjectName(QStringLiteral("pesanStrukField"));
    m_pesanStruk->setTabChangesFocus(true);
    // Room for two lines of text plus 16px for frame and margins.
    m_pesanStruk->setFixedHeight(m_pesanStruk->fontMetrics().lineSpacing() * 2 + 16);
    col->addWidget(m_pesanStruk);

    m_labelTimbangan = new LabelTimbanganPanel;
    col->addWidget(m_labelTimbangan);

    col->addWidget(_buildDatabase());

    auto* simpan = new QPushButton(QStringLiteral("✔  SIMPAN PENGATURAN"));
    simpan->setObjectName(QStringLiteral("simpanButton"));
    simpan->setMinimumHeight(48);
    simpan->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 6px;")
            .arg(AppColor::primary().name()));
    connect(simpan, &QPushButton::clicked, this, &PengaturanView::_simpanPengaturan);
    col->addWidget(simpan);
    col->addStretch(1);
    return form;
}

QWidget* PengaturanView::_buildTema() {
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(sectionHeading(QStringLiteral("◐"), QStringLiteral("Personalisasi Tema")));
    col->addWidget(note(QStringLiteral("Pilih warna dominan yang paling sesuai dengan gaya toko Anda.")));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    for (const Tema& tema : temaList()) {
        // Compared as rgba values, not by QColor equality. The active theme gets a check mark, a
        // tinted background and its own colour as border and text.
        const bool aktif = AppColor::primary().rgba() == tema.warna.rgba();
        const QString nama = QString::fromLatin1(tema.nama);
        auto* choice = new QPushButton(nama + (aktif ? QStringLiteral("  ✓") : QString()));
        choice->setIcon(swatch(tema.warna));
        // Spaces are dropped from the object name, so "ROYAL BLUE" becomes tema_ROYALBLUE.
        choice->setObjectName(QStringLiteral("tema_") + QString(nama).remove(QLatin1Char(' ')));
        choice->setCheckable(true);
        choice->setChecked(aktif);
        QColor tint = tema.warna;
        // A 10% alpha copy of the colour, written out with name(HexArgb) so the stylesheet keeps
        // the transparency.
        tint.setAlphaF(0.1f);
        choice->setStyleSheet(
            aktif ? QStringLiteral(
                        "QPushButton { background: %1; border: 2px solid %2; color: %2; font-weight: 900; "
                        "padding: 10px 16px; border-radius: 8px; }")
                        .arg(tint.name(QColor::HexArgb), tema.warna.name())
                  : QStringLiteral(
                        "QPushButton { background: white; border: 1px solid #E0E0E0; color: #757575; "
                        "padding: 10px 16px; border-radius: 8px; }"));
        const QColor warna = tema.warna;
        connect(choice, &QPushButton::clicked, this, [this, warna] { _ubahTema(warna); });
        row->addWidget(choice);
    }
    row->addStretch(1);
    col->addLayout(row);
    return box;
}

QWidget* PengaturanView::_buildDatabase() {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("databaseBox"));
    box->setStyleSheet(
        QStringLiteral("QFrame#databaseBox { background: #F5F5F5; border: 1px solid #E0E0E0; "
                       "border-radius: 8px; }"));
    auto* col = new QVBoxLayout(box);
    auto* heading = new QLabel(QStringLiteral("▤  Manajemen Database & Data"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #424242;"));
    col->addWidget(heading);
    auto* grid = new QGridLayout;
    using Operasi = std::function<std::optional<QString>(const BackupController::Progress&)>;
    auto& backup = BackupController::instance();
    struct Tombol {
        QString label;
        QString name;
        Operasi operasi;
    };
    // Each operation returns a message to report, or nothing; the lambdas reach the singleton
    // through the captured reference.
    const QList<Tombol> buttons = {{QStringLiteral("Backup DB"), QStringLiteral("backupDbButton"),
                                    [&backup](const auto& p) { return backup.backupDatabase(p); }},
                                   {QStringLiteral("Restore DB"), QStringLiteral("restoreDbButton"),
                                    [this, &backup](const auto& p) {
                                        // Restore DB passes _konfirmasiRestore as the question to
                                        // ask before restoring.
                                        return backup.restoreDatabase(
                                            p, [this](const auto& info) { return _konfirmasiRestore(info); });
                                    }},
                                   {QStringLiteral("Export Barang"), QStringLiteral("exportBarangButton"),
                                    [&backup](const auto& p) { return backup.exportBarangKeCSV(p); }},
                                   {QStringLiteral("Import Barang"), QStringLiteral("importBarangButton"),
                                    [&backup](const auto& p) { return backup.importBarangDariCSV(p); }},
                                   {QStringLiteral("Export Member"), QStringLiteral("exportMemberButton"),
                                    [&backup](const auto& p) { return backup.exportMemberKeCSV(p); }},
                                   {QStringLiteral("Import Member"), QStringLiteral("importMemberButton"),
                                    [&backup](const auto& p) { return backup.importMemberDariCSV(p); }}};
    for (int i = 0; i < buttons.size(); ++i) {
        auto* b = new QPushButton(buttons[i].label);
        b->setObjectName(buttons[i].name);
        // Index 1 is Restore DB, shown in red; reordering the list must keep this index in step.
        if (i == 1)
            b->setStyleSheet(QStringLiteral("color: #C62828;"));
        // The Tombol is copied into the lambda because buttons is a local list, gone once this
        // method returns.
        const Tombol tombol = buttons[i];
        connect(b, &QPushButton::clicked, this,
                [this, tombol] { _jalankanOperasiDatabase(tombol.label, tombol.operasi); });
        m_databaseButtons << b;
        // Two buttons per row: i/2 gives the row and i%2 the column, so Import Barang (i = 3)
        // lands at row 1, column 1.
        grid->addWidget(b, i / 2, i % 2);
    }
    col->addLayout(grid);
    m_backupPanel = new BackupOtomatisPanel;
    // The panel's restore button joins this list, so it is disabled too while any database
    // operation runs.
    m_databaseButtons << m_backupPanel->restoreButton();
    connect(m_backupPanel, &BackupOtomatisPanel::restoreDiminta, this, &PengaturanView::_restoreDari);
    col->addWidget(m_backupPanel);
    return box;
}

// Only the two date fields are handled. A click or key that opens the picker returns true, so the
// field does not process it too; every other event goes to the base class.
bool PengaturanView::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (field == m_tglAwalTukar || field == m_tglAkhirTukar)) {
        const bool klik = event->type() == QEvent::MouseButtonRelease;
        const bool tombol = event->type() == QEvent::KeyPress &&
                            QList<int>{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}.contains(
                                static_cast<QKeyEvent*>(event)->key());
        if (klik || tombol) {
            _pilihTanggal(field);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PengaturanView::_loadData() {
    m_loading = true;
    m_stack->setCurrentIndex(Loading);
    // The form starts from what the fields hold now. isiDari overwrites every field, but isiBawaan
    // sets only the two numbers, so with no stored row the other fields keep their on-screen text.
    PengaturanForm form = _bacaForm();
    QString error;
    if (form.muat(&error)) {
        _tampilkanForm(form);
        // Never saved: the default rule; saved empty: no prefix in use.
        const auto row = PengaturanController::instance().getPengaturan();
        // A null value (no row, or column absent or NULL) becomes std::nullopt for dariTeks; any
        // stored text, even empty, is passed as text.
        const QVariant stored = row ? row->value(QStringLiteral("label_timbangan")) : QVariant();
        m_labelTimbangan->setAturan(LabelTimbangan::dariTeks(
            stored.isNull() ? std::optional<QString>() : std::optional<QString>(stored.toString())));
    } else
        Notice::error(this, QStringLiteral("Gagal memuat pengaturan: ") + error);
    m_loading = false;
    m_stack->setCurrentIndex(Form);
}

void PengaturanView::_tampilkanForm(const PengaturanForm& f) {
    m_namaToko->setText(f.namaToko);
    m_alamatToko->setText(f.alamatToko);
    m_noWaToko->setText(f.noWaToko);
    m_noWaBos->setText(f.noWaBos);
    m_kelipatanPoin->setText(f.kelipatanPoin);
    m_pesanStruk->setPlainText(f.pesanStruk);
    m_nilaiTukarPoin->setText(f.nilaiTukarPoin);
    m_tglAwalTukar->setText(f.tglAwalTukar);
    m_tglAkhirTukar->setText(f.tglAkhirTukar);
    m_pecahanKertas->setText(f.pecahanKertas);
    m_pecahanLogam->setText(f.pecahanLogam);
}

PengaturanForm PengaturanView::_bacaForm() const {
    PengaturanForm f;
    f.namaToko = m_namaToko->text();
    f.alamatToko = m_alamatToko->text();
    f.noWaToko = m_noWaToko->text();
    f.noWaBos = m_noWaBos->text();
    f.kelipatanPoin = m_kelipatanPoin->text();
    f.pesanStruk = m_pesanStruk->toPlainText();
    f.nilaiTukarPoin = m_nilaiTukarPoin->text();
    f.tglAwalTukar = m_tglAwalTukar->text();
    f.tglAkhirTukar = m_tglAkhirTukar->text();
    f.pecahanKertas = m_pecahanKertas->text();
    f.pecahanLogam = m_pecahanLogam->text();
    return f;
}

void PengaturanView::_simpanPengaturan() {
    // Validation runs on the screen text before anything is written. After the save the page
    // reloads, so it shows the row as stored; for example, an unparseable Kelipatan Poin comes
    // back as 100.000.
    const PengaturanForm form = _bacaForm();
    if (const QString salah = form.periksa(); !salah.isEmpty()) {
        Notice::error(this, salah);
        return;
    }
    QString error;
    QVariantMap values = form.toMap();
    // label_timbangan is not part of PengaturanForm, so it is added to the map here.
    values.insert(QStringLiteral("label_timbangan"), m_labelTimbangan->aturan().keTeks());
    if (!PengaturanController::instance().updatePengaturan(values, &error)) {
        // The typed values stay on screen, so the save can be tried again.
        Notice::error(this, QStringLiteral("Gagal menyimpan pengaturan: ") + error);
        return;
    }
    _tampilkanPesan(QStringLiteral("Pengaturan berhasil disimpan!"));
    _loadData();
}

void PengaturanView::_ubahTema(const QColor& color) {
    // The colour is set first so the page built by replace() already uses it.
    AppColor::setPrimary(color);
    // A fresh page redraws the whole frame in the new colour at once.
    Navigator::instance().replace(QStringLiteral("/pengaturan"));
}

void PengaturanView::_pilihTanggal(QLineEdit* field) {
    // The picker starts at Clock's current date, not at the date already in the field.
    auto* dialog = new TanggalPickerDialog(Clock::instance().now().date(), this);
    // The dialog frees itself when closed. open() does not block, so this method returns at once
    // and the field is written later, on accept, as an ISO date.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The field is the connection's context, so the slot is dropped if the field is destroyed
    // first.
    connect(dialog, &QDialog::accepted, field,
            [field, dialog] { field->setText(dialog->tanggal().toString(Qt::ISODate)); });
    dialog->open();
}

void PengaturanView::_tampilkanPesan(const QString& text) {
    Notice::success(this, text);
}

void PengaturanView::_jalankanOperasiDatabase(
    const QString& label,
    const std::function<std::optional<QString>(const BackupController::Progress&)>& operasi) {
    // The operation waits for its file work in a local event loop: the window keeps painting, and the
    // modal progress window with the buttons switched off keeps a second operation from starting. The
    // progress window exists only while work runs: it is made at the first report, which comes after
    // the file is chosen, and taken away before any question to the user.
    for (QPushButton* b : std::as_const(m_databaseButtons))
        b->setEnabled(false);
    // Tells whether this view was destroyed while the operation's local loop ran; if it was,
    // nothing more is touched after the call.
    QPointer<PengaturanView> self(this);
    m_progressLabel = label;
    // The progress callback checks the pointer as well, since it may fire after the view is gone.
    const std::optional<QString> pesan = operasi([self](qint64 done, qint64 total) {
        if (self)
            self->_tampilkanKemajuan(done, total);
    });
    if (!self)
        return;
    // Deleting the null pointer left when no report ever came does nothing; otherwise this removes
    // the progress window before any notice.
    delete m_progress.data();
    for (QPushButton* b : std::as_const(m_databaseButtons))
        b->setEnabled(true);
    if (!pesan)
        return;
    // Messages are classed by their text: one starting with "Gagal", or exactly "File Kosong!", is
    // an error; "Batal" gives an info notice; anything else is a success.
    const bool gagal = pesan->startsWith(QLatin1String("Gagal")) || *pesan == QLatin1String("File Kosong!");
    if (gagal)
        Notice::error(this, *pesan);
    else if (*pesan == QLatin1String("Batal"))
        Notice::show(this, *pesan, Notice::Kind::Info);
    else
        _tampilkanPesan(*pesan);
    // The backup list is reread after any operation that returned a message.
    if (m_backupPanel)
        m_backupPanel->muatDaftar();
}

void PengaturanView::_tampilkanKemajuan(qint64 done, qint64 total) {
    // Made on the first report only. The empty cancel text leaves no cancel button, and with
    // autoReset and autoClose off, reaching the maximum does not hide it. It appears only if the
    // work lasts past 400 ms.
    if (!m_progress) {
        m_progress = new QProgressDialog(m_progressLabel + QStringLiteral(" ..."), QString(), 0, 0, this);
        m_progress->setObjectName(QStringLiteral("databaseProgress"));
        m_progress->setWindowTitle(m_progressLabel);
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(400);
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
    }
    // A known total maps to 0..1000; a total of 0 or less sets a 0..0 range, which shows as a busy
    // bar. For example, done 250 of 4000 gives 250000/4000 = 62.
    const int max = total > 0 ? 1000 : 0;
    // setRange is called only when switching between the two modes.
    if (m_progress->maximum() != max)
        m_progress->setRange(0, max);
    m_progress->setValue(total > 0 ? int(done * 1000 / total) : 0);
}

bool PengaturanView::_konfirmasiRestore(const BackupController::RestoreInfo& info) {
    // The progress window is removed first so the modal question is not shown beneath it.
    delete m_progress.data();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Restore DB"),
                    BackupController::restoreQuestion(info), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("konfirmasiRestore"));
    QPushButton* ya = box.addButton(QStringLiteral("Ya, Restore"), QMessageBox::AcceptRole);
    ya->setObjectName(QStringLiteral("konfirmasiRestoreYa"));
    QPushButton* batal = box.addButton(QStringLiteral("Batal"), QMessageBox::RejectRole);
    batal->setObjectName(QStringLiteral("konfirmasiRestoreBatal"));
    // Batal is both the default and the escape button, so Enter or Esc cancels. Any way of closing
    // other than pressing Ya answers false.
    box.setDefaultButton(batal);
    box.setEscapeButton(batal);
    box.exec();
    return box.clickedButton() == ya;
}

void PengaturanView::_restoreDari(const QString& path) {
    auto& backup = BackupController::instance();
    // Runs the same way as the Restore DB button, but with restoreFrom given the chosen path. Its
    // result is converted to the std::optional<QString> the operation type expects.
    _jalankanOperasiDatabase(QStringLiteral("Restore DB"), [this, &backup, path](const auto& p) {
        return std::optional<QString>(
            backup.restoreFrom(path, p, [this](const auto& info) { return _konfirmasiRestore(info); }));
    });
}
