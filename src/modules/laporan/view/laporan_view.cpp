/*
 * Drives the reports page. The left side holds the report buttons, the cashier and till filters
 * and the history table; the right side holds one panel, which _redraw throws away and builds
 * again from the page's state. m_selected (a history entry) and m_report (a report name) exclude
 * each other, because pilihBaris clears the report and pilihLaporan clears the selection. The
 * period is m_awal, m_akhir and m_periodLabel. Two LatestRead objects carry the long reads, one
 * for multi-day history and one for revenue and profit. Printing, WhatsApp and returns all work on
 * m_selected and on m_detail, the selected sale's lines.
 */
#include "modules/laporan/view/laporan_view.h"
#include "modules/shift/view/shift_panel.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/page_titles.h"
#include "core/platform/clock.h"
#include "core/platform/print_service.h"
#include "core/util/format.h"
#include "core/util/qty.h"
#include "core/widget/base_layout.h"
#include "core/widget/busy_spinner.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/flow_layout.h"
#include "core/widget/kartu_delegate.h"
#include "core/widget/kartu_list_model.h"
#include "core/widget/notice.h"
#include "core/widget/rentang_tanggal_dialog.h"
#include "database/latest_read.h"
#include "modules/barang/view/kedaluwarsa_dialog.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/laporan_teks.h"
#include "modules/laporan/controller/perubahan_data.h"
#include "modules/laporan/view/retur_dialog.h"
#include "modules/laporan/view/riwayat_table_model.h"
#include "modules/laporan/view/stok_tipis_model.h"
#include "modules/pengaturan/controller/auto_backup.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/user/controller/user_controller.h"

namespace {

// Data of the all-cashiers item. It reaches getRiwayat like any cashier name, and the revenue
// panel compares m_kasir against it.
const QString kSemuaKasir = QStringLiteral("Semua Kasir");
const QColor kBiru = QColor::fromRgba(0xFF1565C0);
const QColor kMerah = QColor::fromRgba(0xFFC62828);
const QColor kHijau = QColor::fromRgba(0xFF2E7D32);
const QColor kOranye = QColor::fromRgba(0xFFEF6C00);
const QColor kUngu = QColor::fromRgba(0xFF7B1FA2);
const QColor kGelap = QColor::fromRgba(0xFF263238);

// Style and object name are set only when given. The label has no parent until a layout takes it.
QLabel* label(const QString& text, const QString& style = {}, const QString& name = {}) {
    auto* l = new QLabel(text);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// Adds the "Rp " prefix to Format::rupiah.
QString rp(const QVariant& v) {
    return QStringLiteral("Rp ") + Format::rupiah(v);
}

// Dates go to LaporanController as ISO text, which is yyyy-MM-dd.
QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// A dark head: icon, title and an optional second line in white.
QWidget* kepala(const QString& icon, const QString& title, const QString& sub = {}) {
    auto* head = new QFrame;
    head->setObjectName(QStringLiteral("panelHead"));
    // The rule is scoped by object name, so the dark rounded background stays on the frame while
    // the QLabel rule turns every text in it white.
    head->setStyleSheet(
        QStringLiteral("#panelHead { background: %1; border-radius: 10px; } QLabel { color: white; }")
            .arg(kGelap.name()));
    auto* row = new QHBoxLayout(head);
    row->addWidget(label(icon, QStringLiteral("font-size: 24px;")));
    auto* col = new QVBoxLayout;
    // The panel is narrow on a small window: its lines wrap rather than widening it.
    QLabel* judul =
        label(title, QStringLiteral("font-size: 16px; font-weight: bold;"), QStringLiteral("panelTitle"));
    judul->setWordWrap(true);
    col->addWidget(judul);
    if (!sub.isEmpty()) {
        QLabel* subtitle = label(sub, QStringLiteral("font-size: 12px;"), QStringLiteral("panelSubtitle"));
        subtitle->setWordWrap(true);
        col->addWidget(subtitle);
    }
    row->addLayout(col, 1);
    return head;
}

// A row with a label at the left and a bold value at the right.
QWidget* _infoBaris(const QString& text, const QString& value, const QColor& color, const QString& name,
                    int size = 14) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(4, 4, 4, 4);
    QLabel* teks = label(text);
    teks->setWordWrap(true);  // the figure keeps its line; the name wraps on a narrow panel
    row->addWidget(teks, 1);
    // The object name sits on the value label, so the figure itself can be found by name.
    row->addWidget(label(
        value, QStringLiteral("color: %1; font-weight: bold; font-size: %2px;").arg(color.name()).arg(size),
        name));
    return w;
}

QWidget* _kartuRekap(const QString& title, const QString& value, const QColor& color, const QString& name) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("kartuRekap"));
    QColor bg = color;
    bg.setAlphaF(0.1f);
    // The fill is the colour's RGB at alpha 26 of 255 (about a tenth), and the border is the full
    // colour.
    card->setStyleSheet(QStringLiteral("#kartuRekap { background: rgba(%1,%2,%3,26); border: 1px solid %4; "
                                       "border-radius: 10px; }")
                            .arg(bg.red())
                            .arg(bg.green())
                            .arg(bg.blue())
                            .arg(color.name()));
    auto* col = new QVBoxLayout(card);
    col->addWidget(label(title, QStringLiteral("color: %1; font-weight: bold;").arg(color.name())));
    col->addWidget(label(
        value, QStringLiteral("color: %1; font-weight: bold; font-size: 24px;").arg(color.name()), name));
    return card;
}

QFrame* garisTebal() {
    auto* f = new QFrame;
    f->setFixedHeight(2);
    f->setStyleSheet(QStringLiteral("background: #424242;"));
    return f;
}

// Every spinner carries the name loadingIndicator unless the caller renames it, as the history one
// does.
QWidget* spinner() {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("loadingIndicator"));
    auto* l = new QVBoxLayout(w);
    l->addWidget(new BusySpinner(AppColor::primary(), 32), 0, Qt::AlignCenter);
    return w;
}

}  // namespace

LaporanView::LaporanView(QWidget* parent)
    : QWidget(parent), m_bacaRiwayat(new LatestRead(this)), m_bacaLaporan(new LatestRead(this)) {
    setObjectName(QStringLiteral("laporanView"));
    // Both ends start at today, so the first _loadDataTransaksi takes the one-day path and reads
    // at once.
    m_awal = m_akhir = Clock::instance().now().date();
    // Kept since the start unless another period replaced it; then read again while the user chooses.
    LaporanController::instance().siapkanTahunIni();

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The history and the panel share the width 6 to 4, and the panel sits in a scroll area so
    // that a tall report scrolls.
    row->addWidget(_buildLeft(), 6);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("detailPanel"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* rightBox = new QWidget;
    rightBox->setObjectName(QStringLiteral("rightPanel"));
    rightBox->setStyleSheet(QStringLiteral("#rightPanel { background: white; }"));
    // m_right is the layout that _redraw empties and fills.
    m_right = new QVBoxLayout(rightBox);
    scroll->setWidget(rightBox);
    row->addWidget(scroll, 4);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/laporan"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/laporan")));

    // The combo boxes and the table are built by _buildLeft above, so they exist before they are
    // filled here. The history comes before _redraw because the panel may read the selected row.
    _loadKasir();
    _loadKomputer();
    _loadDataTransaksi();
    _redraw();
    // Focus alone selects nothing, because eventFilter acts only on the user's keys.
    m_table->setFocus();
}

QWidget* LaporanView::_buildLeft() {
    auto* left = new QWidget;
    auto* col = new QVBoxLayout(left);
    col->setContentsMargins(0, 0, 0, 0);

    // Six report buttons would take the history's room on a small laptop: they wrap onto a second line.
    auto* buttonBox = new QWidget;
    auto* buttons = new FlowLayout(buttonBox, 8, 8);
    // Each title is also the report's key: pilihLaporan stores it, _redraw compares it and the
    // "report" property carries it. A renamed title has to be renamed in _redraw too. names is
    // indexed in parallel and must keep the same length.
    const QList<QPair<QString, QString>> reports{{QStringLiteral("Tutup Kasir"), QStringLiteral("▤")},
                                                 {QStringLiteral("Laporan Omset"), QStringLiteral("↗")},
                                                 {QStringLiteral("Rugi Laba"), QStringLiteral("◫")},
                                                 {QStringLiteral("Stok Tipis"), QStringLiteral("▣")},
                                                 {QStringLiteral("Shift Kasir"), QStringLiteral("◷")}};
    const QStringList names{QStringLiteral("tutupKasirButton"), QStringLiteral("laporanOmsetButton"),
                            QStringLiteral("rugiLabaButton"), QStringLiteral("stokTipisButton"),
                            QStringLiteral("shiftKasirButton")};
    for (int i = 0; i < reports.size(); ++i) {
        auto* b = new QPushButton(reports[i].second + QStringLiteral(" ") + reports[i].first);
        b->setObjectName(names[i]);
        // _updateReportButtons reads this property to mark the active report.
        b->setProperty("report", reports[i].first);
        b->setMinimumHeight(40);
        const QString report = reports[i].first;
        connect(b, &QPushButton::clicked, this, [this, report] { pilihLaporan(report); });
        buttons->addWidget(b);
        m_reportButtons << b;
    }
    // The expiry list is a report of its own, over the purchased lots.
    auto* kedaluwarsa = new QPushButton(QStringLiteral("⌛ Kedaluwarsa"));
    kedaluwarsa->setObjectName(QStringLiteral("kedaluwarsaButton"));
    kedaluwarsa->setMinimumHeight(40);
    // The expiry dialog leaves m_report and the panel as they are, and it deletes itself when
    // closed.
    connect(kedaluwarsa, &QPushButton::clicked, this, [this] {
        auto* dialog = new KedaluwarsaDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    buttons->addWidget(kedaluwarsa);
    col->addWidget(buttonBox);

    m_kasirBox = new QComboBox;
    m_kasirBox->setObjectName(QStringLiteral("kasirFilter"));
    // activated fires only on the user's choice, so refilling the box in _loadKasir does not
    // reload anything. _redraw follows so the revenue panel's scope note names the new cashier.
    connect(m_kasirBox, &QComboBox::activated, this, [this](int index) {
        m_kasir = m_kasirBox->itemData(index).toString();
        _loadDataTransaksi();
        _redraw();
    });
    col->addWidget(m_kasirBox);

    m_komputerBox = new QComboBox;
    m_komputerBox->setObjectName(QStringLiteral("komputerFilter"));
    // The chosen till narrows both the history and the report figures, since the report panels
    // pass m_komputer.
    connect(m_komputerBox, &QComboBox::activated, this, [this](int index) {
        m_komputer = m_komputerBox->itemData(index).toString();
        _loadDataTransaksi();
        _redraw();
    });
    col->addWidget(m_komputerBox);

    m_model = new RiwayatTableModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("riwayatTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(44);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    // The view's own selection is painted transparent, and the chosen entry is handed to the model
    // through setSelected.
    m_table->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: white; font-weight: bold; "
                       "padding: 6px; border: none; } QTableView { selection-background-color: "
                       "transparent; selection-color: black; }")
            .arg(AppColor::primary().name()));
    // Widths in the shares 2:1:2:2, kept on every resize (QHeaderView only stretches equally).
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The viewport's events give the resizes, and the table's own events give the keys.
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);
    connect(m_table, &QTableView::clicked, this,
            [this](const QModelIndex& index) { pilihBaris(index.row()); });
    m_riwayatLoading = spinner();
    m_riwayatLoading->setObjectName(QStringLiteral("riwayatLoading"));
    m_riwayatLoading->hide();
    col->addWidget(m_riwayatLoading);
    col->addWidget(m_table, 1);
    // _terapkanRiwayat swaps this text for one that names the chosen period.
    m_empty = label(QStringLiteral("Belum ada transaksi hari ini"), QStringLiteral("color: grey;"),
                    QStringLiteral("riwayatKosong"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->hide();
    col->addWidget(m_empty, 1);
    return left;
}

bool LaporanView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table->viewport() && event->type() == QEvent::Resize) {
        // Each edge rounded on its own, so that no column collects the others' rounding.
        const int width = m_table->viewport()->width();
        // The edges are the running sums of the shares 2, 1, 2 out of 7. At a width of 701 they
        // round to 0, 200, 300 and 501, so the sections are 200, 100 and 201, and the last section
        // takes the remaining 200.
        const int edges[] = {0, 2, 3, 5};
        for (int c = 0; c < 3; ++c)
            m_table->horizontalHeader()->resizeSection(
                c, qRound(width * edges[c + 1] / 7.0) - qRound(width * edges[c] / 7.0));
    }
    // The arrow keys pick the next entry as a click would. Only the user's keys select: the view's own
    // move to the first row when it gains focus would otherwise select an entry at start.
    if (watched == m_table && event->type() == QEvent::KeyPress && m_model->rowCount() > 0) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // current is -1 when nothing is selected or the entry has left the list. Down then goes to
        // row 0, and Up also goes to row 0.
        const int current = m_model->rowOf(m_selected.value(QStringLiteral("id")),
                                           m_selected.value(QStringLiteral("tipe")).toString());
        const int last = m_model->rowCount() - 1;
        int row = -1;
        if (key == Qt::Key_Down)
            row = std::min(current + 1, last);
        else if (key == Qt::Key_Up)
            row = current < 0 ? 0 : std::max(current - 1, 0);
        else if (key == Qt::Key_Home)
            row = 0;
        else if (key == Qt::Key_End)
            row = last;
        // Only the four keys above set a row. Consuming them keeps the view from moving its own
        // current row as well, and other keys reach the table unchanged.
        if (row >= 0) {
            m_table->setCurrentIndex(m_model->index(row, 0));
            pilihBaris(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The all-cashiers item always comes first, and if the user list fails it is the only item. A
// cashier's item data is the full name, which is the text the history is filtered by.
void LaporanView::_loadKasir() {
    m_kasirBox->clear();
    m_kasirBox->addItem(QStringLiteral("⌕ Tampilkan Semua Kasir"), kSemuaKasir);
    QString error;
    const QList<QVariantMap> users = UserController::instance().getUsers(&error);
    if (!error.isEmpty()) {
        Notice::error(this, QStringLiteral("Gagal memuat daftar kasir!"));
        return;
    }
    for (const QVariantMap& u : users) {
        const QString nama = u.value(QStringLiteral("nama_lengkap")).toString();
        m_kasirBox->addItem(QStringLiteral("⌕ Filter Kasir: ") + nama, nama);
    }
}

// The all-tills item carries an empty string, which every later check (m_komputer.isEmpty) treats
// as no till chosen.
void LaporanView::_loadKomputer() {
    m_komputerBox->clear();
    m_komputerBox->addItem(QStringLiteral("⌕ Tampilkan Semua Komputer"), QString());
    const std::optional<QStringList> daftar = LaporanController::instance().getDaftarKomputer();
    if (!daftar) {
        Notice::error(this, QStringLiteral("Gagal memuat daftar komputer!"));
        return;
    }
    for (const QString& nama : *daftar)
        m_komputerBox->addItem(QStringLiteral("⌕ Filter Komputer: ") + nama, nama);
}

// True while either the history read or the report read is still running.
bool LaporanView::sedangMemuat() const {
    return m_bacaRiwayat->busy() || m_bacaLaporan->busy();
}

int LaporanView::jumlahRiwayat() const {
    return m_model->rowCount();
}

void LaporanView::_loadDataTransaksi() {
    // The values are copied first, so the worker closure captures no member of this page.
    const QString awal = iso(m_awal), akhir = iso(m_akhir), kasir = m_kasir, komputer = m_komputer;
    using Rows = std::optional<RiwayatPeriode>;
    if (m_awal == m_akhir) {
        // One day is a short range read on the index: at once, so the page opens with its rows.
        m_bacaRiwayat->cancel();
        m_riwayatLoading->hide();
        _terapkanRiwayat(LaporanController::instance().getRiwayat(awal, akhir, kasir, komputer));
        return;
    }
    // A long period can hold tens of thousands of entries: the previous rows stay until they are read.
    m_riwayatLoading->show();
    m_bacaRiwayat->start<Rows>(
        [=] { return LaporanController::instance().getRiwayat(awal, akhir, kasir, komputer); },
        [this](const Rows& list) {
            m_riwayatLoading->hide();
            _terapkanRiwayat(list);
            // A report panel runs reads of its own, so only an entry's panel is rebuilt when the
            // rows arrive.
            if (!m_selected.isEmpty() && m_report.isEmpty())
                _redraw();  // the selected entry's panel shows its reloaded figures
        });
}

// On failure the previous rows and message stay, and only the notice appears.
void LaporanView::_terapkanRiwayat(const std::optional<RiwayatPeriode>& list) {
    if (!list) {
        Notice::error(this, QStringLiteral("Gagal memuat riwayat transaksi!"));
        return;
    }
    m_model->setEntries(*list);
    // The message takes the table's place and names the period that was chosen.
    const QString periode = m_periodLabel == QLatin1String("Pilih Tanggal")
                                ? m_awal.toString(QStringLiteral("d/M")) + QStringLiteral(" - ") +
                                      m_akhir.toString(QStringLiteral("d/M"))
                                : m_periodLabel;
    m_empty->setText(m_periodLabel == QLatin1String("Hari Ini")
                         ? QStringLiteral("Belum ada transaksi hari ini")
                         : QStringLiteral("Belum ada transaksi pada periode ini (%1)").arg(periode));
    m_empty->setVisible(list->isEmpty());
    m_table->setVisible(!list->isEmpty());
    // After a reload the selected entry is found again by id and tipe. If it is still there,
    // m_selected takes the fresh map, so a total changed by a return shows. If it is gone, the old
    // map stays and its key is still passed to the model.
    if (!m_selected.isEmpty()) {
        const int row = m_model->rowOf(m_selected.value(QStringLiteral("id")),
                                       m_selected.value(QStringLiteral("tipe")).toString());
        if (row >= 0)
            m_selected = m_model->entry(row);
        m_model->setSelected(m_selected.value(QStringLiteral("id")),
                             m_selected.value(QStringLiteral("tipe")).toString());
    }
}

// Runs on the window thread. On failure m_detail keeps whatever it held, which after pilihBaris is
// empty.
void LaporanView::_loadDetailTransaksi(qint64 idTransaksi) {
    const auto lines = LaporanController::instance().getDetailTransaksi(idTransaksi);
    if (!lines) {
        Notice::error(this, QStringLiteral("Gagal memuat detail transaksi!"));
        return;
    }
    m_detail = *lines;
}

void LaporanView::pilihBaris(int row) {
    const QVariantMap entry = m_model->entry(row);
    if (entry.isEmpty())
        return;
    // Clicking the entry already shown does nothing. A click while a report is open always reopens
    // the entry, because m_report is not empty.
    const bool same = !m_selected.isEmpty() && m_report.isEmpty() &&
                      m_selected.value(QStringLiteral("tipe")) == entry.value(QStringLiteral("tipe")) &&
                      m_selected.value(QStringLiteral("id")) == entry.value(QStringLiteral("id"));
    if (same)
        return;
    m_report.clear();
    m_selected = entry;
    m_model->setSelected(entry.value(QStringLiteral("id")), entry.value(QStringLiteral("tipe")).toString());
    m_detail.clear();
    // Only a sale has lines; payments and expenses show their own map alone.
    if (entry.value(QStringLiteral("tipe")) == QLatin1String("INV"))
        _loadDetailTransaksi(entry.value(QStringLiteral("id")).toLongLong());
    _updateReportButtons();
    _redraw();
}

// There is no same-report check, so choosing the open report again builds its panel and its reads
// anew.
void LaporanView::pilihLaporan(const QString& report) {
    m_selected.clear();
    m_detail.clear();
    m_model->setSelected({}, {});
    m_table->clearSelection();
    m_report = report;
    _updateReportButtons();
    _redraw();
}

void LaporanView::_updateReportButtons() {
    for (QPushButton* b : m_reportButtons) {
        const bool on = b->property("report").toString() == m_report;
        b->setStyleSheet(DialogParts::choiceButtonStyle(on));
    }
}

// The picker is modal, and cancelling it leaves the period unchanged. Every other label maps to a
// range through LaporanController::periode from today.
void LaporanView::_aturFilterTanggal(const QString& labelText) {
    if (labelText == QLatin1String("Pilih Tanggal")) {
        RentangTanggalDialog dialog(m_awal, m_akhir, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        _terapkanPeriode(labelText, dialog.awal(), dialog.akhir());
        return;
    }
    const auto p = LaporanController::periode(labelText, Clock::instance().now().date());
    _terapkanPeriode(labelText, p.first, p.second);
}

// Sets a custom range as if it had been picked, without opening the dialog.
void LaporanView::aturRentang(const QDate& awal, const QDate& akhir) {
    _terapkanPeriode(QStringLiteral("Pilih Tanggal"), awal, akhir);
}

void LaporanView::_terapkanPeriode(const QString& label, const QDate& awal, const QDate& akhir) {
    m_periodLabel = label;
    m_awal = awal;
    m_akhir = akhir;
    if (!m_report.isEmpty()) {
        // The report's figures are read first: the user asked for them, and a year's history behind
        // them would otherwise hold them up on the one read worker.
        _redraw();
        _loadDataTransaksi();
        return;
    }
    // With an entry or no panel open, the history is read before drawing, so the panel sees the
    // reloaded selection.
    _loadDataTransaksi();
    _redraw();
}

void LaporanView::_redraw() {
    // A chip or button of the old panel may be the one whose click asked for this: let it return first.
    while (QLayoutItem* item = m_right->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once so the old panel is not painted beside the new one, and deleted later
            // for the reason given above.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget* panel = nullptr;
    const QString tipe = m_selected.value(QStringLiteral("tipe")).toString();
    // Reports are checked first, then the selected entry's tipe; pilihBaris and pilihLaporan keep
    // only one of the two set. ShiftPanel is created fresh on every redraw.
    if (m_report == QLatin1String("Tutup Kasir"))
        panel = _buildPanelTutupKasir();
    else if (m_report == QLatin1String("Laporan Omset"))
        panel = _buildPanelOmsetLaba(false);
    else if (m_report == QLatin1String("Rugi Laba"))
        panel = _buildPanelOmsetLaba(true);
    else if (m_report == QLatin1String("Stok Tipis"))
        panel = _buildPanelStokTipis();
    else if (m_report == QLatin1String("Shift Kasir"))
        panel = new ShiftPanel;
    else if (tipe == QLatin1String("INV"))
        panel = _buildPanelTransaksi();
    else if (tipe == QLatin1String("CCL") || tipe == QLatin1String("EXP"))
        panel = _buildPanelKasbon(tipe == QLatin1String("EXP"));
    // The hint gets stretch 1 so it centres in the empty space, while a panel is followed by a
    // stretch that keeps it at the top.
    if (!panel) {
        auto* hint = label(QStringLiteral("Pilih transaksi atau menu laporan di panel kiri."),
                           QStringLiteral("color: grey;"), QStringLiteral("hintLabel"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        m_right->addWidget(hint, 1);
        hint->show();
        return;
    }
    m_right->addWidget(panel);
    m_right->addStretch();
    panel->show();  // at once, not at the next turn of the event loop: the page is read right after
}

QWidget* LaporanView::_buildPanelTransaksi() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("panelTransaksi"));
    auto* col = new QVBoxLayout(panel);
    col->addWidget(
        label(QStringLiteral("DETAIL TRANSAKSI"), QStringLiteral("font-size: 16px; font-weight: bold;")));
    col->addWidget(
        label(m_selected.value(QStringLiteral("no_faktur")).toString(), QStringLiteral("color: grey;")));
    col->addWidget(
        label(QStringLiteral("Pelanggan: ") + m_selected.value(QStringLiteral("nama_member")).toString(),
              QStringLiteral("color: %1; font-weight: bold;").arg(AppColor::primary().name())));
    // Which till rang it up, where several share the shop ("-" for a sale from before tills were named).
    QLabel* komputer =
        label(QStringLiteral("Komputer: ") + m_selected.value(QStringLiteral("komputer")).toString(),
              QStringLiteral("color: grey;"), QStringLiteral("komputerLabel"));
    // Plain text, so a till name is never read as markup.
    komputer->setTextFormat(Qt::PlainText);
    komputer->setWordWrap(true);
    col->addWidget(komputer);
    // The spinner shows whenever m_detail is empty: while nothing is loaded yet, and also after a
    // failed load.
    if (m_detail.isEmpty())
        col->addWidget(spinner());
    QList<QVariantMap> tampil;
    for (const QVariantMap& line : m_detail)
        if (line.value(QStringLiteral("qty")).toDouble() != 0)  // a line fully returned is not shown
            tampil << line;
    if (!tampil.isEmpty()) {
        auto* delegate = new KartuDelegate(
            {{QStringLiteral("returButton"), QStringLiteral("⟲"), kUngu, QStringLiteral("Retur"), 40}},
            nullptr, 60);
        // Each card shows the item name, the line's price times quantity as its subtitle and the
        // subtotal as its value. The line id sits under Qt::UserRole.
        auto* lines = new KartuListModel<QVariantMap>(
            [](const QVariantMap& line, int, int role) -> QVariant {
                switch (role) {
                    case Qt::DisplayRole:
                        return line.value(QStringLiteral("nama_barang"));
                    case Qt::UserRole:
                        return line.value(QStringLiteral("id"));
                    case KartuDelegate::SubjudulRole:
                        return LaporanTeks::rincianBaris(line);
                    case KartuDelegate::NilaiRole:
                        return rp(line.value(QStringLiteral("subtotal")));
                }
                return {};
            },
            panel);
        lines->setRows(tampil);
        auto* list = KartuDelegate::buatList(QStringLiteral("detailList"), delegate);
        list->setModel(lines);
        // Up to eight cards in view; a longer sale scrolls in its own list, above the total.
        const int tinggi = delegate->sizeHint(QStyleOptionViewItem(), {}).height();
        // The card height is multiplied by the number of lines up to eight, so 3 lines give 3
        // cards of height and 12 lines give 8 with the rest scrolling.
        list->setFixedHeight(tinggi * int(std::min<qsizetype>(tampil.size(), 8)));
        // The row is checked against the model, which is owned by this panel, before its line
        // opens the return dialog.
        connect(delegate, &KartuDelegate::tombolDiklik, this, [this, lines](const QModelIndex& index) {
            if (index.row() < lines->rowCount())
                _tampilkanPopUpRetur(lines->rowAt(index.row()));
        });
        col->addWidget(list);
    }
    auto* foot = new QHBoxLayout;
    foot->addWidget(label(QStringLiteral("GRAND TOTAL"), QStringLiteral("font-weight: bold;")));
    foot->addStretch();
    foot->addWidget(label(
        rp(m_selected.value(QStringLiteral("total"))),
        QStringLiteral("color: %1; font-weight: bold; font-size: 22px;").arg(AppColor::primary().name()),
        QStringLiteral("grandTotalLabel")));
    col->addLayout(foot);
    auto* buttons = new QHBoxLayout;
    auto* wa = new QPushButton(QStringLiteral("✆ Kirim WA"));
    wa->setObjectName(QStringLiteral("kirimWaButton"));
    wa->setStyleSheet(
        QStringLiteral("color: #2E7D32; border: 1px solid #2E7D32; border-radius: 8px; padding: 8px;"));
    auto* cetak = new QPushButton(QStringLiteral("▤ Cetak Ulang"));
    cetak->setObjectName(QStringLiteral("cetakUlangButton"));
    cetak->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; padding: 8px;")
                             .arg(AppColor::primary().name()));
    // Both buttons read m_selected and m_detail when clicked, not when the panel was built.
    connect(wa, &QPushButton::clicked, this, &LaporanView::_kirimWALaporan);
    connect(cetak, &QPushButton::clicked, this, &LaporanView::_cetakStrukLaporan);
    buttons->addWidget(wa);
    buttons->addWidget(cetak);
    col->addLayout(buttons);
    return panel;
}

// One builder serves kasbon payments (orange, paid amount in green) and drawer expenses (red,
// amount prefixed with a minus). An expense's nama_member text is shown under Keterangan.
QWidget* LaporanView::_buildPanelKasbon(bool pengeluaran) {
    auto* panel = new QWidget;
    panel->setObjectName(pengeluaran ? QStringLiteral("panelPengeluaran") : QStringLiteral("panelKasbon"));
    auto* col = new QVBoxLayout(panel);
    const QColor color = pengeluaran ? kMerah : kOranye;
    auto* head = new QHBoxLayout;
    head->addWidget(
        label(pengeluaran ? QStringLiteral("⇥") : QStringLiteral("◫"), QStringLiteral("font-size: 28px;")));
    auto* titles = new QVBoxLayout;
    titles->addWidget(
        label(pengeluaran ? QStringLiteral("BUKTI PENGELUARAN LACI") : QStringLiteral("BUKTI SETORAN KASBON"),
              QStringLiteral("color: %1; font-weight: bold; font-size: 16px;").arg(color.name())));
    titles->addWidget(
        label(m_selected.value(QStringLiteral("no_faktur")).toString(), QStringLiteral("color: grey;")));
    head->addLayout(titles, 1);
    col->addLayout(head);
    col->addWidget(
        label(pengeluaran ? QStringLiteral("INFORMASI PENGELUARAN") : QStringLiteral("INFORMASI SETORAN"),
              QStringLiteral("color: grey; font-weight: bold;")));
    col->addWidget(_infoBaris(
        QStringLiteral("Waktu Transaksi"),
        LaporanController::formatTanggalLengkap(m_selected.value(QStringLiteral("tanggal")).toString()),
        AppColor::kTextDark, QStringLiteral("waktuLabel")));
    col->addWidget(_infoBaris(pengeluaran ? QStringLiteral("Keterangan") : QStringLiteral("Nama Pelanggan"),
                              m_selected.value(QStringLiteral("nama_member")).toString(), AppColor::kTextDark,
                              QStringLiteral("namaLabel")));
    col->addWidget(_infoBaris(QStringLiteral("Komputer"),
                              m_selected.value(QStringLiteral("komputer")).toString(), AppColor::kTextDark,
                              QStringLiteral("komputerLabel")));
    col->addWidget(_kartuRekap(
        pengeluaran ? QStringLiteral("NOMINAL KELUAR") : QStringLiteral("NOMINAL DIBAYAR"),
        (pengeluaran ? QStringLiteral("- ") : QString()) + rp(m_selected.value(QStringLiteral("total"))),
        pengeluaran ? kMerah : kHijau, QStringLiteral("nominalLabel")));
    return panel;
}

QWidget* LaporanView::_buildChips() {
    auto* chips = new QWidget;
    // On a narrow panel the chips wrap onto a second line rather than widening it.
    auto* row = new FlowLayout(chips, 6, 6);
    row->setContentsMargins(9, 9, 9, 9);
    const QStringList labels{QStringLiteral("Hari Ini"), QStringLiteral("Minggu Ini"),
                             QStringLiteral("Bulan Ini"), QStringLiteral("Pilih Tanggal")};
    const QStringList names{QStringLiteral("chipHariIni"), QStringLiteral("chipMingguIni"),
                            QStringLiteral("chipBulanIni"), QStringLiteral("chipPilihTanggal")};
    for (int i = 0; i < labels.size(); ++i) {
        const QString text = labels[i];
        // on is fixed when the chips are built, and every _redraw builds them again, so it always
        // matches the current period.
        const bool on = text == m_periodLabel;
        QString shown = text;
        // The active "Pilih Tanggal" chip shows the chosen range as day/month to day/month in
        // place of its label.
        if (on && text == QLatin1String("Pilih Tanggal"))
            shown = m_awal.toString(QStringLiteral("d/M")) + QStringLiteral(" - ") +
                    m_akhir.toString(QStringLiteral("d/M"));
        auto* chip = new QPushButton(shown);
        chip->setObjectName(names[i]);
        chip->setProperty("terpilih", on);
        chip->setStyleSheet(
            on ? QStringLiteral("color: %1; font-weight: bold; border: 1px solid %1; border-radius: "
                                "14px; padding: 4px 12px;")
                     .arg(AppColor::primary().name())
               : QStringLiteral("border: 1px solid #E0E0E0; border-radius: 14px; padding: 4px 12px;"));
        connect(chip, &QPushButton::clicked, this, [this, text, on] {
            // A selected chip does nothing, except "Pilih Tanggal", which opens the picker again.
            if (on && text != QLatin1String("Pilih Tanggal"))
                return;
            _aturFilterTanggal(text);
        });
        row->addWidget(chip);
    }
    return chips;
}

QWidget* LaporanView::_buildPanelOmsetLaba(bool laba) {
    auto* panel = new QWidget;
    panel->setObjectName(laba ? QStringLiteral("panelRugiLaba") : QStringLiteral("panelOmset"));
    auto* col = new QVBoxLayout(panel);
    col->addWidget(kepala(laba ? QStringLiteral("◫") : QStringLiteral("↗"),
                          laba ? QStringLiteral("LAPORAN RUGI LABA") : QStringLiteral("LAPORAN OMSET")));
    col->addWidget(_buildChips());
    // The figures are the whole shop's, or one till's when one is chosen: a cashier chosen for the
    // history does not narrow them, and the panel says so rather than let them pass for that cashier's.
    const QString lingkup =
        m_komputer.isEmpty() ? QStringLiteral("seluruh toko") : QStringLiteral("komputer %1").arg(m_komputer);
    auto* cakupan =
        label(m_kasir == kSemuaKasir ? QStringLiteral("Angka di bawah untuk %1 (semua kasir).").arg(lingkup)
                                     : QStringLiteral("Angka di bawah untuk %1 (semua kasir), bukan hanya "
                                                      "%2: Filter Kasir hanya menyaring daftar riwayat.")
                                           .arg(lingkup, m_kasir),
              QStringLiteral("color: #757575; font-size: 12px;"), QStringLiteral("cakupanLabel"));
    cakupan->setWordWrap(true);
    cakupan->setTextFormat(Qt::PlainText);
    col->addWidget(cakupan);
    // A month or a year of sales takes a while: the figures come from the read worker. A redraw
    // builds a new panel and a new read, which drops this one.
    auto* loading = spinner();
    col->addWidget(loading);
    const QString awal = iso(m_awal), akhir = iso(m_akhir), komputer = m_komputer;
    using Hasil = std::optional<QVariantMap>;
    // tunggu becomes null once _redraw deletes this panel, since the spinner is the panel's child.
    // The callback then returns before it touches col, which belongs to the same panel.
    QPointer<QWidget> tunggu = loading;
    // The worker's kept figures take in this connection's writes row by row, by this note.
    PerubahanData::catat();
    m_bacaLaporan->start<Hasil>(
        [=] {
            auto& lc = LaporanController::instance();
            // laba picks the profit query, otherwise the revenue query; both take the same period
            // and till.
            return laba ? lc.getLaporanOmsetLaba(awal, akhir, komputer)
                        : lc.getLaporanOmset(awal, akhir, komputer);
        },
        [this, col, laba, tunggu](const Hasil& r) {
            if (!tunggu)
                return;  // the panel is gone
            tunggu->hide();
            tunggu->deleteLater();
            _buildRincianOmsetLaba(col, laba, r);
        });
    return panel;
}

void LaporanView::_buildRincianOmsetLaba(QVBoxLayout* col, bool laba, const std::optional<QVariantMap>& r) {
    // On failure both a notice and a grey "Data kosong" line appear in the panel.
    if (!r) {
        Notice::error(this, QStringLiteral("Gagal memuat laporan!"));
        col->addWidget(label(QStringLiteral("Data kosong"), QStringLiteral("color: grey;"),
                             QStringLiteral("dataKosong")));
        return;
    }
    if (!laba) {  // _buildRincianOmset
        col->addWidget(_kartuRekap(QStringLiteral("TOTAL OMSET KOTOR"), rp(r->value(QStringLiteral("omset"))),
                                   kBiru, QStringLiteral("omsetValue")));
        col->addWidget(_kartuRekap(
            QStringLiteral("JUMLAH TRANSAKSI"),
            QString::number(r->value(QStringLiteral("jml_trx")).toLongLong()) + QStringLiteral(" Struk"),
            kOranye, QStringLiteral("jmlTrxValue")));
        return;
    }
    // _buildRincianRugiLaba
    col->addWidget(_infoBaris(QStringLiteral("Omset Kotor (Pendapatan)"),
                              rp(r->value(QStringLiteral("omset"))), AppColor::kTextDark,
                              QStringLiteral("omsetValue")));
    col->addWidget(_infoBaris(QStringLiteral("Harga Pokok Penjualan (HPP)"),
                              QStringLiteral("- ") + rp(r->value(QStringLiteral("hpp"))), kMerah,
                              QStringLiteral("hppValue")));
    col->addWidget(garisTebal());
    col->addWidget(_infoBaris(QStringLiteral("LABA KOTOR"), rp(r->value(QStringLiteral("laba_kotor"))), kBiru,
                              QStringLiteral("labaKotorValue")));
    col->addWidget(_infoBaris(QStringLiteral("Pengeluaran Operasional Laci"),
                              QStringLiteral("- ") + rp(r->value(QStringLiteral("pengeluaran"))), kMerah,
                              QStringLiteral("pengeluaranValue")));
    col->addWidget(garisTebal());
    col->addWidget(_kartuRekap(QStringLiteral("LABA BERSIH"), rp(r->value(QStringLiteral("laba_bersih"))),
                               kHijau, QStringLiteral("labaBersihValue")));
}

QWidget* LaporanView::_buildPanelStokTipis() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("panelStokTipis"));
    auto* col = new QVBoxLayout(panel);
    col->addWidget(kepala(QStringLiteral("▣"), QStringLiteral("LAPORAN STOK TIPIS"),
                          QStringLiteral("Daftar barang yang perlu segera di-restock")));
    // Read at once on the window thread. On failure the panel keeps only its head.
    const auto rows = LaporanController::instance().getStokTipis();
    if (!rows) {
        Notice::error(this, QStringLiteral("Gagal memuat stok tipis!"));
        return panel;
    }
    if (rows->isEmpty()) {
        col->addWidget(label(QStringLiteral("✔"), QStringLiteral("color: #2E7D32; font-size: 40px;")), 0,
                       Qt::AlignCenter);
        col->addWidget(
            label(QStringLiteral("Mantap! Stok gudang masih aman semua."), {}, QStringLiteral("stokAman")), 0,
            Qt::AlignCenter);
        return panel;
    }
    auto* table = new QTableView;
    table->setObjectName(QStringLiteral("stokTipisTable"));
    // The model is parented to the table and goes with it when the panel is deleted.
    table->setModel(new StokTipisModel(*rows, table));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(56);
    table->horizontalHeader()->setSectionResizeMode(StokTipisModel::Barang, QHeaderView::Stretch);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->setStyleSheet(
        QStringLiteral("QTableView { border: none; } QTableView::item { padding: 4px 10px;"
                       " border-bottom: 1px solid #EEEEEE; }"));
    table->setMinimumHeight(240);
    // Columns 0 and 2 fit their contents, with 24 pixels added to column 2, while the Barang
    // column stretches into the rest.
    table->resizeColumnToContents(0);
    table->resizeColumnToContents(2);
    table->setColumnWidth(2, table->columnWidth(2) + 24);
    col->addWidget(table, 1);
    return panel;
}

QWidget* LaporanView::_buildPanelTutupKasir() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("panelTutupKasir"));
    auto* col = new QVBoxLayout(panel);
    // The till chosen for the history closes that till's drawer only.
    const auto r = LaporanController::instance().getRekapTutupKasir(m_komputer);
    // Closing the drawer is the day's natural moment for a copy of the shop's data (made on a worker,
    // only when something was written since the last one).
    AutoBackup::instance().request(AutoBackup::Reason::TutupKasir);
    if (!r) {
        col->addWidget(label(QStringLiteral("Gagal memuat data rekap."), QStringLiteral("color: #C62828;"),
                             QStringLiteral("rekapGagal")));
        return panel;
    }
    // The WhatsApp button sends m_rekap. After a failed read, it keeps the recap from the last
    // successful build.
    m_rekap = *r;
    col->addWidget(
        kepala(QStringLiteral("▤"), QStringLiteral("REKAP TUTUP KASIR"),
               QStringLiteral("Tanggal: ") + LaporanTeks::tanggalPendek(Clock::instance().now().date()) +
                   (m_komputer.isEmpty() ? QString() : QStringLiteral(" • Komputer: ") + m_komputer)));
    auto* omset = new QFrame;
    omset->setObjectName(QStringLiteral("omsetBox"));
    omset->setStyleSheet(
        QStringLiteral("#omsetBox { background: #E3F2FD; border-radius: 10px; } QLabel { color: #1565C0; "
                       "font-weight: bold; }"));
    auto* orow = new QHBoxLayout(omset);
    orow->addWidget(label(QStringLiteral("Total Belanja (Omset)")));
    orow->addStretch();
    orow->addWidget(label(rp(r->value(QStringLiteral("omset"))), {}, QStringLiteral("omsetValue")));
    col->addWidget(omset);
    col->addWidget(label(QStringLiteral("RINCIAN ARUS KAS (UANG FISIK)"),
                         QStringLiteral("color: grey; font-weight: bold;")));
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    col->addWidget(rule);
    col->addWidget(_infoBaris(QStringLiteral("Kasbon Baru (-)"),
                              QStringLiteral("- ") + rp(r->value(QStringLiteral("kasbon_baru"))), kMerah,
                              QStringLiteral("kasbonBaruValue")));
    col->addWidget(_infoBaris(QStringLiteral("Setoran Cicilan (+)"),
                              QStringLiteral("+ ") + rp(r->value(QStringLiteral("setoran_cicilan"))), kHijau,
                              QStringLiteral("setoranValue")));
    col->addWidget(_infoBaris(QStringLiteral("Pengeluaran Laci (-)"),
                              QStringLiteral("- ") + rp(r->value(QStringLiteral("pengeluaran"))), kMerah,
                              QStringLiteral("pengeluaranValue")));
    auto* uang = new QFrame;
    uang->setObjectName(QStringLiteral("uangBox"));
    QColor tint = AppColor::primary();
    // The same tint as the summary cards: the primary colour at alpha 26.
    uang->setStyleSheet(QStringLiteral("#uangBox { background: rgba(%1,%2,%3,26); border-radius: 10px; }")
                            .arg(tint.red())
                            .arg(tint.green())
                            .arg(tint.blue()));
    auto* ucol = new QVBoxLayout(uang);
    ucol->addWidget(label(QStringLiteral("UANG SEHARUSNYA"), QStringLiteral("font-weight: bold;")), 0,
                    Qt::AlignCenter);
    ucol->addWidget(
        label(
            rp(r->value(QStringLiteral("uang_fisik_seharusnya"))),
            QStringLiteral("color: %1; font-weight: bold; font-size: 32pt;").arg(AppColor::primary().name()),
            QStringLiteral("uangSeharusnyaValue")),
        0, Qt::AlignCenter);
    col->addWidget(uang);
    auto* kirim = new QPushButton(QStringLiteral("➤  Kirim Laporan ke WA Bos"));
    kirim->setObjectName(QStringLiteral("kirimWaBosButton"));
    kirim->setFixedHeight(45);
    kirim->setStyleSheet(
        QStringLiteral("background: #2E7D32; color: white; font-weight: bold; border-radius: 8px;"));
    connect(kirim, &QPushButton::clicked, this, &LaporanView::_kirimLaporanWABos);
    col->addWidget(kirim);
    return panel;
}

void LaporanView::_kirimLaporanWABos() {
    // Settings are read at click time, so a boss number just saved is used at once.
    const QVariantMap p = PengaturanController::instance().data();
    const QString bos = p.value(QStringLiteral("no_wa_bos")).toString();
    if (bos.isEmpty()) {
        Notice::error(this, QStringLiteral("Nomer WA Bos belum disetting di Pengaturan!"));
        return;
    }
    // Sends the longer panel form of the recap, dated today.
    if (!Format::openWhatsApp(bos, LaporanTeks::rekapWA(m_rekap, p, Clock::instance().now().date(), true)))
        Notice::error(this, QStringLiteral("Gagal membuka aplikasi WhatsApp!"));
}

void LaporanView::_cetakStrukLaporan() {
    if (m_selected.value(QStringLiteral("tipe")) != QLatin1String("INV"))
        return;
    QString error;
    const PrintDocument doc =
        LaporanTeks::cetakUlangDokumen(m_selected, m_detail, PengaturanController::instance().data());
    // A print that fails without an error text shows no notice.
    if (!PrintService::instance().print(doc, &error) && !error.isEmpty())
        Notice::error(this, error);
}

void LaporanView::_kirimWALaporan() {
    if (m_selected.value(QStringLiteral("tipe")) != QLatin1String("INV"))
        return;
    const QString text =
        LaporanTeks::cetakUlangWA(m_selected, m_detail, PengaturanController::instance().data());
    // The message goes to the number stored on the sale's member.
    if (!Format::openWhatsApp(m_selected.value(QStringLiteral("no_wa")).toString(), text))
        Notice::error(this, QStringLiteral("Gagal membuka WhatsApp!"));
}

void LaporanView::_tampilkanPopUpRetur(const QVariantMap& line) {
    // Only one return dialog is open at a time; the earlier one is closed first and deletes
    // itself.
    if (m_retur)
        m_retur->close();
    auto* dialog = new ReturDialog(line, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_retur = dialog;
    connect(dialog, &ReturDialog::simpanDiminta, this, [this, dialog](double qty) {
        const QVariantMap& l = dialog->line();
        // The return is saved with the item and line ids from the dialog's line, the sale's id and
        // invoice from m_selected, the line's price and the chosen quantity.
        const bool ok = LaporanController::instance().prosesRetur(
            l.value(QStringLiteral("id_barang")).toLongLong(), l.value(QStringLiteral("id")).toLongLong(),
            m_selected.value(QStringLiteral("id")).toLongLong(),
            m_selected.value(QStringLiteral("no_faktur")).toString(),
            l.value(QStringLiteral("harga_jual")).toDouble(), qty);
        // On failure the dialog stays open with the error shown over it, so the user can try
        // again.
        if (!ok) {
            Notice::error(dialog, QStringLiteral("Gagal memproses retur!"));
            return;
        }
        dialog->accept();
        // The history is reloaded so the sale's total changes, then the lines so the card's
        // quantity changes, then the panel is redrawn. On a multi-day period the history arrives
        // later and redraws once more.
        _loadDataTransaksi();
        _loadDetailTransaksi(m_selected.value(QStringLiteral("id")).toLongLong());
        _redraw();
        Notice::success(this, QStringLiteral("Retur berhasil diproses!"));
    });
    dialog->open();
}
