/*
 * Builds the analytics page: a row of chart tabs, a white box holding the title and the current
 * view, and a filter panel whose last block depends on the chart. Every choice (tab, period chip,
 * year, sort radio) sets a member and calls _redraw. That rebuilds the filter panel, puts up a
 * spinner and starts the chosen LaporanController query on the LatestRead worker. _tampilkanView
 * then puts the answer in the box as a bar chart or a card list. m_chart, the period bounds and
 * the sort keys are the state that every redraw copies into the query.
 */
#include "modules/analitik/view/analitik_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/page_titles.h"
#include "core/platform/clock.h"
#include "core/util/format.h"
#include "core/widget/base_layout.h"
#include "core/widget/busy_spinner.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/flow_layout.h"
#include "core/widget/icons.h"
#include "core/widget/kartu_delegate.h"
#include "core/widget/kartu_list_model.h"
#include "core/widget/notice.h"
#include "core/widget/rentang_tanggal_dialog.h"
#include "database/latest_read.h"
#include "modules/analitik/controller/analitik_chart.h"
#include "modules/analitik/view/batang_chart_view.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/perubahan_data.h"

namespace {

// Fixed colours: kHijau and kMerah for card values, kBiru for rank badges and the top-items axis,
// kGelap for unselected tab icons and day labels.
const QColor kHijau = QColor::fromRgba(0xFF2E7D32);
const QColor kMerah = QColor::fromRgba(0xFFC62828);
const QColor kBiru = QColor::fromRgba(0xFF1E88E5);
const QColor kGelap = QColor::fromRgba(0xFF263238);

// One chart tab; its name is also the chart key stored in m_chart and compared in _redraw,
// _tampilkanView and the query lambda.
struct ViewInfo {
    QString name;
    QString icon;  // a sign of the program's resources
    QString objectName;
};

// The tabs in display order; the first tab's button takes the focus when the page is built.
const QList<ViewInfo>& views() {
    static const QList<ViewInfo> list{
        {QStringLiteral("Tren Omset"), QStringLiteral("trend"), QStringLiteral("viewTrenOmsetButton")},
        {QStringLiteral("Top 10 Barang"), QStringLiteral("chart"), QStringLiteral("viewTopBarangButton")},
        {QStringLiteral("Jam Sibuk"), QStringLiteral("clock"), QStringLiteral("viewJamSibukButton")},
        {QStringLiteral("Top Member"), QStringLiteral("medal"), QStringLiteral("viewTopMemberButton")},
        {QStringLiteral("Analisa Kasbon"), QStringLiteral("pie"), QStringLiteral("viewAnalisaKasbonButton")},
    };
    return list;
}

// An empty style or name leaves the label's default, so callers may pass only the text.
QLabel* label(const QString& text, const QString& style = {}, const QString& name = {}) {
    auto* l = new QLabel(text);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QFrame* garis() {
    auto* f = new QFrame;
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return f;
}

// Uses the same default object name as the kasbon success text, so every empty or failed view
// carries that name.
QWidget* kosong(const QString& text, const QString& name = QStringLiteral("analitikKosong")) {
    auto* l = label(text, QStringLiteral("color: grey; font-size: 14px;"), name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);  // a narrow window wraps it rather than widening the page
    return l;
}

// A list of cards drawn from the query's rows: nothing is built for a row off screen.
QListView* daftarKartu(const QString& name, const QList<QVariantMap>& rows,
                       KartuListModel<QVariantMap>::Peran peran) {
    // The rows go to the model whole; peran turns a row, its index and a role into what the
    // delegate draws, and is only asked when a card is painted.
    auto* list = KartuDelegate::buatList(name, new KartuDelegate({}, nullptr, 64));
    auto* model = new KartuListModel<QVariantMap>(std::move(peran), list);
    model->setRows(rows);
    list->setModel(model);
    return list;
}

void kosongkan(QLayout* layout) {
    // The widget whose signal asked for this may be among them: let it return first.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// The query bounds are passed as yyyy-MM-dd text.
QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

}  // namespace

AnalitikView::~AnalitikView() {
    // The items' sums per day are the top items' alone: the page that shows them lets them go.
    LaporanController::instance().lepasJumlahBarang();
}

AnalitikView::AnalitikView(QWidget* parent) : QWidget(parent), m_baca(new LatestRead(this)) {
    setObjectName(QStringLiteral("analitikView"));
    // The top items of a year sum over the items' kept contents and their kept sums per day: they are
    // read before the first is asked.
    LaporanController::instance().siapkanTahunIni(true);
    // The first period comes from m_periodLabel's initial value; the empty year text makes "Tahun
    // Ini" fall back to the current year.
    const QDate today = Clock::instance().now().date();
    const auto p = AnalitikChart::periode(m_periodLabel, today, {});
    m_awal = p.first;
    m_akhir = p.second;
    // The current year is always in pilihanTahun, so the drop-down can show m_tahun selected.
    m_tahun = QString::number(today.year());

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto* middle = new QWidget;
    auto* col = new QVBoxLayout(middle);
    col->setContentsMargins(0, 0, 0, 0);
    // The tabs wrap onto a second line on a narrow window rather than being cut or scrolled.
    auto* tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("chartTabs"));
    auto* strip = new FlowLayout(tabs);
    for (const ViewInfo& v : views()) {
        auto* b = new QPushButton(v.name);
        b->setObjectName(v.objectName);
        // The icon name is stored on the button so that _redraw can redraw the icon white or dark
        // when the selection changes.
        b->setProperty("ikon", v.icon);
        b->setIcon(Icons::icon(v.icon, kGelap, 18));
        b->setToolTip(v.name);
        // _redraw compares this property with m_chart to style the selected tab.
        b->setProperty("chart", v.name);
        b->setMinimumHeight(40);
        // Each button captures its own chart name by value.
        connect(b, &QPushButton::clicked, this, [this, name = v.name] { pilihChart(name); });
        strip->addWidget(b);
        m_chartButtons << b;
    }
    col->addWidget(tabs);

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("analitikBox"));
    box->setStyleSheet(QStringLiteral("#analitikBox { background: white; border-radius: 12px; }"));
    auto* boxCol = new QVBoxLayout(box);
    m_judul = label({}, QStringLiteral("font-size: 18px; font-weight: bold;"), QStringLiteral("chartTitle"));
    m_filterLabel = label({}, QStringLiteral("color: grey;"), QStringLiteral("filterLabel"));
    boxCol->addWidget(m_judul);
    boxCol->addWidget(m_filterLabel);
    boxCol->addWidget(garis());
    // m_viewBox holds the spinner and the current view, with stretch 1 so the view fills the box's
    // height.
    m_viewBox = new QVBoxLayout;
    boxCol->addLayout(m_viewBox, 1);
    col->addWidget(box, 1);

    // The charts take seven parts of the width and the filter panel three.
    row->addWidget(middle, 7);
    row->addWidget(_buildFilterPanel(), 3);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/analitik"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/analitik")));
    // The first redraw builds the filter panel and starts the first query, so the page opens with
    // the spinner in the box.
    _redraw();
    m_chartButtons.first()->setFocus();
}

QWidget* AnalitikView::_buildFilterPanel() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("filterPanel"));
    panel->setStyleSheet(QStringLiteral("#filterPanel { background: white; border-radius: 12px; }"));
    auto* col = new QVBoxLayout(panel);
    col->addWidget(
        label(QStringLiteral("FILTER DATA"), QStringLiteral("font-weight: bold; font-size: 16px;")));
    col->addWidget(garis());
    m_filterBox = new QVBoxLayout;
    col->addLayout(m_filterBox);
    col->addStretch();
    auto* terapkan = new QPushButton(QStringLiteral("Terapkan Filter"));
    terapkan->setObjectName(QStringLiteral("terapkanFilterButton"));
    terapkan->setFixedHeight(45);
    terapkan->setStyleSheet(
        QStringLiteral("background: %1; color: white; border-radius: 8px; font-weight: bold;")
            .arg(AppColor::primary().name()));
    // Filters apply as soon as they change; the button only tells so.
    connect(terapkan, &QPushButton::clicked, this,
            [this] { Notice::show(this, QStringLiteral("Menganalisa Data..."), Notice::Kind::Info, 4000); });
    col->addWidget(terapkan);
    return panel;
}

QWidget* AnalitikView::_buildChips() {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(label(QStringLiteral("Rentang Waktu"), QStringLiteral("font-weight: bold;")));
    auto* chipBox = new QWidget;
    chipBox->setObjectName(QStringLiteral("periodChips"));
    auto* grid = new FlowLayout(chipBox, 6, 6);
    const QList<QPair<QString, QString>> chips{
        {QStringLiteral("Hari Ini"), QStringLiteral("chipHariIni")},
        {QStringLiteral("Minggu Ini"), QStringLiteral("chipMingguIni")},
        {QStringLiteral("Bulan Ini"), QStringLiteral("chipBulanIni")},
        {QStringLiteral("Tahun Ini"), QStringLiteral("chipTahunIni")},
        {QStringLiteral("Pilih Bebas"), QStringLiteral("chipPilihBebas")}};
    for (int i = 0; i < chips.size(); ++i) {
        const QString text = chips[i].first;
        // on is fixed when the chip is built; every change redraws and rebuilds the chips, so it
        // always matches m_periodLabel.
        const bool on = text == m_periodLabel;
        auto* chip = new QPushButton(text);
        chip->setObjectName(chips[i].second);
        chip->setCheckable(true);
        chip->setChecked(on);
        chip->setStyleSheet(
            on ? QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 14px; "
                                "padding: 4px 12px;")
                     .arg(AppColor::primary().name())
               : QStringLiteral("border: 1px solid #E0E0E0; border-radius: 14px; padding: 4px 12px;"));
        // A click has already flipped the checkable chip. The selected chip is set back to checked
        // and nothing else happens, so clicking "Pilih Bebas" again does not reopen the dialog.
        // Any other chip is unchecked again, so a cancelled dialog leaves it off, and the rebuild
        // after a change shows the new choice.
        connect(chip, &QPushButton::clicked, this, [this, chip, text, on] {
            if (on) {
                chip->setChecked(true);  // the selected chip stays as it is
                return;
            }
            chip->setChecked(false);
            _aturFilterTanggal(text);
        });
        grid->addWidget(chip);
    }
    col->addWidget(chipBox);
    return w;
}

QWidget* AnalitikView::_buildDropdownTahun() {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(label(QStringLiteral("Pilih Tahun Analisa"), QStringLiteral("font-weight: bold;")));
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("tahunDropdown"));
    const int current = Clock::instance().now().date().year();
    box->addItems(AnalitikChart::pilihanTahun(current));
    // activated is emitted only for a user's choice, so setting the current text here does not
    // start a redraw.
    box->setCurrentText(m_tahun);
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const QString tahun = box->itemText(index);
        if (tahun == m_tahun)
            return;
        m_tahun = tahun;  // the period follows only when "Tahun Ini" is applied next
        _redraw();
    });
    col->addWidget(box);
    return w;
}

namespace {

// QButtonGroup makes the buttons exclusive. toggled fires both for the button turned off and for
// the one turned on, and only the one turned on calls pick, so one change gives one redraw.
QWidget* radioPair(QObject* owner, const QList<std::tuple<QString, QString, QString>>& choices,
                   const QString& current, const std::function<void(const QString&)>& pick) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(label(QStringLiteral("Urutkan Berdasarkan"), QStringLiteral("font-weight: bold;")));
    auto* group = new QButtonGroup(w);
    for (const auto& [text, value, name] : choices) {
        auto* r = new QRadioButton(text);
        r->setObjectName(name);
        // The button is checked before its connection exists, so building the pair does not call
        // pick and redraw again.
        r->setChecked(value == current);
        group->addButton(r);
        QObject::connect(r, &QRadioButton::toggled, owner, [pick, value = value](bool on) {
            if (on)
                pick(value);
        });
        col->addWidget(r);
    }
    return w;
}

}  // namespace

// "qty" and "omset" are the keys the top-items query receives; "omset" also selects the column and
// the abbreviated value labels in _buildChartTopBarang.
QWidget* AnalitikView::_buildRadioSortBarang() {
    return radioPair(
        this,
        {{QStringLiteral("Jumlah Terjual (Qty)"), QStringLiteral("qty"), QStringLiteral("sortQtyRadio")},
         {QStringLiteral("Total Rupiah (Omset)"), QStringLiteral("omset"), QStringLiteral("sortOmsetRadio")}},
        m_urutBarang, [this](const QString& v) {
            m_urutBarang = v;
            _redraw();
        });
}

QWidget* AnalitikView::_buildRadioSortMember() {
    return radioPair(this,
                     {{QStringLiteral("Total Rupiah (Belanja)"), QStringLiteral("nominal"),
                       QStringLiteral("sortNominalRadio")},
                      {QStringLiteral("Jumlah Transaksi (Struk)"), QStringLiteral("kunjungan"),
                       QStringLiteral("sortKunjunganRadio")}},
                     m_urutMember, [this](const QString& v) {
                         m_urutMember = v;
                         _redraw();
                     });
}

// Called from the tab buttons; a new chart keeps the current period and sort keys.
void AnalitikView::pilihChart(const QString& name) {
    m_chart = name;
    _redraw();
}

void AnalitikView::_aturFilterTanggal(const QString& labelText) {
    // "Pilih Bebas" opens the dialog with the current bounds; cancelling leaves the period and its
    // label unchanged. The other chips work from today and m_tahun, and only "Tahun Ini" uses the
    // year.
    if (labelText == QLatin1String("Pilih Bebas")) {
        RentangTanggalDialog dialog(m_awal, m_akhir, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        m_awal = dialog.awal();
        m_akhir = dialog.akhir();
    } else {
        const auto p = AnalitikChart::periode(labelText, Clock::instance().now().date(), m_tahun);
        m_awal = p.first;
        m_akhir = p.second;
    }
    // The label changes only after a period was set, so a cancelled dialog keeps the previous
    // label.
    m_periodLabel = labelText;
    _redraw();
}

void AnalitikView::_redraw() {
    for (QPushButton* b : m_chartButtons) {
        const bool on = b->property("chart").toString() == m_chart;
        b->setStyleSheet(DialogParts::choiceButtonStyle(on));
        // The sign follows the text: white on the filled button, dark on the others.
        b->setIcon(Icons::icon(b->property("ikon").toString(), on ? QColor(Qt::white) : kGelap, 18));
    }
    m_judul->setText(m_chart.toUpper());
    m_filterLabel->setText(QStringLiteral("Menampilkan data berdasarkan filter: ") + m_periodLabel);

    // The whole panel is rebuilt because its last block depends on the chart; the chips are
    // rebuilt too, so their checked look follows m_periodLabel.
    kosongkan(m_filterBox);
    m_filterBox->addWidget(_buildChips());
    m_filterBox->addWidget(garis());
    if (m_chart == QLatin1String("Tren Omset"))
        m_filterBox->addWidget(_buildDropdownTahun());
    else if (m_chart == QLatin1String("Top 10 Barang"))
        m_filterBox->addWidget(_buildRadioSortBarang());
    else if (m_chart == QLatin1String("Top Member"))
        m_filterBox->addWidget(_buildRadioSortMember());
    else {
        auto* tanpa =
            label(QStringLiteral("Tidak ada filter tambahan untuk ") + m_chart + QStringLiteral("."),
                  QStringLiteral("color: grey;"), QStringLiteral("tanpaFilterLabel"));
        tanpa->setWordWrap(true);
        m_filterBox->addWidget(tanpa);
    }

    // The query runs on the read worker while the indicator turns; a newer redraw drops it. The view
    // on screen stays until its successor is there, so that a failed read can leave it standing.
    if (m_shown)
        m_shown->hide();
    // A spinner left by an earlier redraw whose answer has not arrived is removed, so the box
    // never holds two.
    if (m_loading) {
        m_loading->hide();
        m_loading->deleteLater();
    }
    auto* loading = new QWidget;
    loading->setObjectName(QStringLiteral("loadingIndicator"));
    auto* l = new QVBoxLayout(loading);
    l->addWidget(new BusySpinner(AppColor::primary(), 36), 0, Qt::AlignCenter);
    m_viewBox->addWidget(loading, 1);
    m_loading = loading;
    // Set while a query is running, and cleared in _tampilkanView when the answer arrives.
    m_memuat = true;

    // The lambda runs on the worker, so it works on copies taken now and not on members that the
    // next redraw may change.
    const QString chart = m_chart, awal = iso(m_awal), akhir = iso(m_akhir);
    const QString urutBarang = m_urutBarang, urutMember = m_urutMember;
    using Rows = std::optional<QList<QVariantMap>>;
    // The worker's kept figures take in this connection's writes row by row, by this note.
    PerubahanData::catat();
    m_baca->start<Rows>(
        [=]() -> Rows {
            auto& lc = LaporanController::instance();
            if (chart == QLatin1String("Top 10 Barang"))
                return lc.getTopBarang(awal, akhir, urutBarang);
            if (chart == QLatin1String("Jam Sibuk"))
                return lc.getJamSibuk(awal, akhir);
            if (chart == QLatin1String("Top Member"))
                return lc.getTopMember(awal, akhir, urutMember);
            if (chart == QLatin1String("Analisa Kasbon"))
                return lc.getAnalisaKasbon();
            return lc.getTrenOmset(awal, akhir);
        },
        [this](const Rows& rows) { _tampilkanView(rows); });
}

void AnalitikView::_tampilkanView(const std::optional<QList<QVariantMap>>& rows) {
    m_memuat = false;
    if (m_loading) {
        m_loading->hide();
        m_loading->deleteLater();
    }
    // After a failure, an old view of the same chart is shown again and kept; otherwise the error
    // placeholder below replaces it.
    if (!rows) {
        Notice::error(this, QStringLiteral("Gagal memuat data analitik!"));
        // The previous figures stay when they are of this view; another view's would mislead.
        if (m_shown && m_shown->property("chart").toString() == m_chart) {
            m_shown->show();
            return;
        }
    }
    // From here the old view is replaced: on success, or on a failure when the old view belonged
    // to another chart.
    if (m_shown) {
        m_shown->hide();
        m_shown->deleteLater();
    }
    QWidget* view = nullptr;
    if (!rows)
        view = kosong(QStringLiteral("Gagal memuat data analitik!"));
    else if (m_chart == QLatin1String("Top 10 Barang"))
        view = _buildChartTopBarang(*rows);
    else if (m_chart == QLatin1String("Jam Sibuk"))
        view = _buildChartJamSibuk(*rows);
    else if (m_chart == QLatin1String("Top Member"))
        view = _buildLeaderboardMember(*rows);
    else if (m_chart == QLatin1String("Analisa Kasbon"))
        view = _buildLeaderboardKasbon(*rows);
    else
        view = _buildChartTrenOmset(*rows);
    // Only a real result is tagged with its chart. The failure placeholder has none, so a later
    // failure of the same chart replaces it instead of showing it again.
    if (rows)
        view->setProperty("chart", m_chart);
    m_viewBox->addWidget(view, 1);
    view->show();
    m_shown = view;
}

QWidget* AnalitikView::_buildChartTrenOmset(const QList<QVariantMap>& rows) {
    if (rows.isEmpty())
        return kosong(QStringLiteral("Belum ada data transaksi di periode ini"));
    QList<BatangChartView::Batang> bars;
    QList<double> values;
    for (const QVariantMap& r : rows) {
        // Each row is one day, with its total_omset and tanggal_format.
        const double v = r.value(QStringLiteral("total_omset")).toDouble();
        values << v;
        bars.append({v, AppColor::primary(), AnalitikChart::singkatan(v),
                     AnalitikChart::labelHari(r.value(QStringLiteral("tanggal_format")).toString())});
    }
    BatangChartView::Gaya g;
    g.lebar = AnalitikChart::lebarBatang(int(bars.size()));
    // The axis top is 1.2 × the best day, or 100 000 when no day is above 0. The five axis labels
    // cut it into quarters: a top of 240 000 gives "", "60 Rb", "120 Rb", "180 Rb", "240 Rb".
    g.maks = AnalitikChart::skalaMaks(values, 1.2, 100000);
    g.fontLabel.setPointSize(11);
    g.fontLabel.setBold(true);
    g.warnaLabel = kGelap;
    g.gridPutus = true;
    for (int i = 0; i <= 4; ++i)
        g.labelSumbu << AnalitikChart::singkatan(g.maks * i / 4);
    g.garisKiri = true;
    auto* chart = new BatangChartView(bars, g);
    chart->setObjectName(QStringLiteral("chartTrenOmset"));
    return chart;
}

QWidget* AnalitikView::_buildChartTopBarang(const QList<QVariantMap>& rows) {
    if (rows.isEmpty())
        return kosong(QStringLiteral("Belum ada data penjualan barang di periode ini"));
    // The sort key picks the column both for the bar heights and for the value labels.
    const bool omset = m_urutBarang == QLatin1String("omset");
    QList<BatangChartView::Batang> bars;
    QList<double> values;
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantMap& r = rows[i];
        const double v =
            r.value(omset ? QStringLiteral("total_omset") : QStringLiteral("total_qty")).toDouble();
        values << v;
        const auto nama = AnalitikChart::labelBarang(r.value(QStringLiteral("nama_barang")).toString());
        // The label is HTML (the first word in bold, then a line break before the rest), so both
        // parts are escaped; a name holding < or & would otherwise break the markup.
        QString kategori = QStringLiteral("<b>") + nama.first.toHtmlEscaped() + QStringLiteral("</b>");
        if (!nama.second.isEmpty())
            kategori += QStringLiteral("<br>") + nama.second.toHtmlEscaped();
        // The colour follows the rank through the ten-colour cycle.
        bars.append(
            {v, AnalitikChart::warnaBarang(i), AnalitikChart::labelNilaiBarang(v, m_urutBarang), kategori});
    }
    BatangChartView::Gaya g;
    g.lebar = 35;
    // The axis top is 1.15 × the largest value, or 100 when none is above 0.
    g.maks = AnalitikChart::skalaMaks(values, 1.15, 100);
    g.fontLabel.setPointSize(10);
    g.fontLabel.setBold(true);
    g.labelBerkotak = true;
    g.garisSumbu = kBiru;
    auto* chart = new BatangChartView(bars, g);
    chart->setObjectName(QStringLiteral("chartTopBarang"));
    return chart;
}

QWidget* AnalitikView::_buildChartJamSibuk(const QList<QVariantMap>& rows) {
    if (rows.isEmpty())
        return kosong(QStringLiteral("Belum ada data transaksi di periode ini"));
    // Every hour 0..23 gets a bar, even at zero, so a bar's position is its hour; a zero count
    // gets no value label.
    const QList<int> buckets = AnalitikChart::jamBuckets(rows);
    const QList<bool> opaque = AnalitikChart::jamTerpadat(buckets);
    QColor faded = AppColor::primary();
    // Hours below the peak are drawn at 60 % opacity; the busiest hours use the full colour.
    faded.setAlphaF(0.6f);
    QList<BatangChartView::Batang> bars;
    QList<double> values;
    for (int h = 0; h < 24; ++h) {
        values << buckets[h];
        bars.append({double(buckets[h]), opaque[h] ? AppColor::primary() : faded,
                     buckets[h] >= 1 ? QString::number(buckets[h]) : QString(), QString()});
    }
    BatangChartView::Gaya g;
    g.lebar = 14;
    g.maks = AnalitikChart::skalaMaks(values, 1.2, 10);
    g.fontLabel.setPointSize(10);
    g.fontLabel.setBold(true);
    g.warnaLabel = AppColor::primary();
    // The hour labels are rebuilt from the bar spacing given here, so labelJam thins them as the
    // chart narrows.
    g.kategoriMenurutLebar = [](double lebar) {
        QStringList jam;
        for (int h = 0; h < 24; ++h)
            jam << AnalitikChart::labelJam(h, lebar);
        return jam;
    };
    auto* chart = new BatangChartView(bars, g);
    chart->setObjectName(QStringLiteral("chartJamSibuk"));
    return chart;
}

QWidget* AnalitikView::_buildLeaderboardMember(const QList<QVariantMap>& rows) {
    if (rows.isEmpty())
        return kosong(QStringLiteral("Belum ada data member di periode ini"));
    // Ranks one to three (i 0..2) get a trophy icon on their own colour in a 36 px badge with no
    // number; from the fourth on, the badge shows i + 1 on kBiru at 28 px.
    return daftarKartu(QStringLiteral("leaderboardMember"), rows, [](const QVariantMap& r, int i, int role) {
        static const QList<QColor> trophies{QColor::fromRgba(0xFFFFC107), QColor::fromRgba(0xFF9E9E9E),
                                            QColor::fromRgba(0xFF8D6E63)};
        switch (role) {
            case Qt::DisplayRole:
                return QVariant(r.value(QStringLiteral("nama_member")).toString());
            case KartuDelegate::SubjudulRole:
                return QVariant(r.value(QStringLiteral("total_kunjungan")).toString() +
                                QStringLiteral(" Kali Kunjungan"));
            case KartuDelegate::NilaiRole:
                return QVariant(QStringLiteral("Rp ") +
                                Format::rupiah(r.value(QStringLiteral("total_belanja"))));
            case KartuDelegate::NilaiWarnaRole:
                return QVariant(kHijau);
            case KartuDelegate::LencanaRole:
                return QVariant(i < 3 ? QString() : QString::number(i + 1));
            case KartuDelegate::LencanaIkonRole:
                return QVariant(i < 3 ? QStringLiteral("trophy") : QString());
            case KartuDelegate::LencanaWarnaRole:
                return QVariant(i < 3 ? trophies[i] : kBiru);
            case KartuDelegate::LencanaTeksRole:
                return QVariant(QColor(Qt::white));
            case KartuDelegate::LencanaUkuranRole:
                return QVariant(i < 3 ? 36 : 28);
        }
        // Any other role gives an invalid QVariant, which leaves that part of the card empty.
        return QVariant();
    });
}

QWidget* AnalitikView::_buildLeaderboardKasbon(const QList<QVariantMap>& rows) {
    // An empty overdue list means nobody owes anything, so it shows a success message instead of
    // the usual empty notice.
    if (rows.isEmpty()) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("kasbonLunas"));
        auto* col = new QVBoxLayout(w);
        col->addStretch();
        auto* icon =
            label(QStringLiteral("✔"), QStringLiteral("color: %1; font-size: 48px;").arg(kHijau.name()));
        icon->setAlignment(Qt::AlignCenter);
        col->addWidget(icon);
        auto* text =
            label(QStringLiteral("Alhamdulillah, tidak ada kasbon yang nunggak!"),
                  QStringLiteral("color: %1; font-size: 14px; font-weight: bold;").arg(kHijau.name()),
                  QStringLiteral("analitikKosong"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        col->addWidget(text);
        col->addStretch();
        return w;
    }
    // Days overdue count from the moment the list was read, for every card alike.
    const QDateTime now = Clock::instance().now();
    return daftarKartu(QStringLiteral("leaderboardKasbon"), rows, [now](const QVariantMap& r, int, int role) {
        const QVariant tanggal = r.value(QStringLiteral("tanggal_kasbon_tertua"));
        // The day count is worked out again for each role that needs it, each time from the same
        // captured now.
        auto hari = [&] { return AnalitikChart::hariTunggakan(tanggal, now); };
        switch (role) {
            case Qt::DisplayRole:
                return QVariant(r.value(QStringLiteral("nama_penunggak")).toString());
            case KartuDelegate::SubjudulRole:
                return QVariant(AnalitikChart::subjudulTunggakan(tanggal, hari()));
            case KartuDelegate::SubjudulWarnaRole:
            case KartuDelegate::LencanaTeksRole:
                return QVariant(AnalitikChart::warnaTunggakan(hari()));
            case KartuDelegate::LencanaWarnaRole: {
                QColor bg = AnalitikChart::warnaTunggakan(hari());
                // The badge background is the overdue colour at 15 % opacity, behind the same
                // colour at full strength.
                bg.setAlphaF(0.15f);
                return QVariant(bg);
            }
            case KartuDelegate::NilaiRole:
                return QVariant(QStringLiteral("Rp ") +
                                Format::rupiah(r.value(QStringLiteral("total_tunggakan"))));
            case KartuDelegate::NilaiWarnaRole:
                return QVariant(kMerah);
            case KartuDelegate::LencanaIkonRole:
                return QVariant(QStringLiteral("money"));
            case KartuDelegate::LencanaUkuranRole:
                return QVariant(36);
        }
        return QVariant();
    });
}
