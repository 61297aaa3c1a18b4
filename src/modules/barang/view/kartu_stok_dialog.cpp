/*
 * Shows one item's stock card for a chosen month: a title bar with the item's code and name, month
 * and year pickers, the base unit, and a table fed by KartuStokTableModel. The constructor builds
 * the widgets and loads the current month. Each picker change rewrites m_period and reloads
 * through _muatRiwayat, which asks KartuStokController for the rows and then either fills the
 * table or shows the message label. _tampilkanKosong collapses the table to its header row when
 * there is nothing to list. _aturLebarKolom runs after each successful load and, through the
 * viewport event filter, after each resize, spreading the viewport width over the columns.
 */
#include "modules/barang/view/kartu_stok_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/platform/clock.h"
#include "core/widget/dialog_parts.h"
#include "modules/barang/controller/kartu_stok_controller.h"
#include "modules/barang/model/kartu_stok_table_model.h"

namespace {

// Fixed widths in points; Pelanggan/Supplier is as wide as its longest name (up to half of the rest)
// and Keterangan takes what remains.
constexpr int kFixed[KartuStokTableModel::ColumnCount] = {140, 130, 60, 0, 80, 80, 80, 0};

}  // namespace

// m_period starts as today's full date, not the first of the month; the loading code only reads
// its year and month, and it becomes day 1 once a picker changes it.
KartuStokDialog::KartuStokDialog(const BarangModel& item, QWidget* parent)
    : QDialog(parent), m_item(item), m_period(Clock::instance().now().date()) {
    setObjectName(QStringLiteral("kartuStokDialog"));
    setWindowTitle(QStringLiteral("Kartu Stok"));
    DialogParts::resizeWithin(this, QSize(1000, 600));
    setStyleSheet(QStringLiteral("#kartuStokDialog { background: white; border-radius: 12px; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);

    auto* titleBar = new QFrame;
    titleBar->setObjectName(QStringLiteral("kartuStokTitleBar"));
    titleBar->setStyleSheet(QStringLiteral("#kartuStokTitleBar { background: #E3F2FD; }"));
    auto* titleRow = new QHBoxLayout(titleBar);
    auto* title = new QLabel(QStringLiteral("⟲  KARTU STOK : ") +
                             (item.kodeItem + QStringLiteral(" - ") + item.namaBarang).toUpper());
    title->setObjectName(QStringLiteral("kartuStokTitle"));
    title->setStyleSheet(QStringLiteral("color: #1565C0; font-weight: bold; font-size: 15px;"));
    auto* close = new QPushButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    close->setFixedWidth(32);
    // The close button rejects the dialog, the same result as pressing Esc.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(close);
    layout->addWidget(titleBar);

    auto* periodRow = new QHBoxLayout;
    periodRow->setContentsMargins(12, 4, 12, 4);
    auto* periodLabel = new QLabel(QStringLiteral("Periode: "));
    periodLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    periodRow->addWidget(periodLabel);
    m_month = new QComboBox;
    m_month->setObjectName(QStringLiteral("monthBox"));
    static const QStringList months{
        QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maret"),
        QStringLiteral("April"),   QStringLiteral("Mei"),      QStringLiteral("Juni"),
        QStringLiteral("Juli"),    QStringLiteral("Agustus"),  QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Desember")};
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(months.at(m - 1), m);
    // Months were added in order 1 to 12, so the index is month minus one (March gives index 2).
    // The connects come later, so this selection starts no load.
    m_month->setCurrentIndex(m_period.month() - 1);
    m_year = new QComboBox;
    m_year->setObjectName(QStringLiteral("yearBox"));
    const int thisYear = m_period.year();
    // Four years are offered: two before the current one, the current one, and the next.
    for (int y = thisYear - 2; y <= thisYear + 1; ++y)
        m_year->addItem(QString::number(y), y);
    // With thisYear = Y the items are Y-2, Y-1, Y, Y+1, so index 2 is the current year.
    m_year->setCurrentIndex(2);
    periodRow->addWidget(m_month);
    periodRow->addWidget(m_year);
    periodRow->addStretch(1);
    auto* satuan = new QLabel(QStringLiteral("Satuan: ") + item.satuanDasar);
    satuan->setObjectName(QStringLiteral("satuanLabel"));
    satuan->setStyleSheet(QStringLiteral("color: #757575; font-weight: bold;"));
    periodRow->addWidget(satuan);
    layout->addLayout(periodRow);

    // An empty month keeps the column headers above its message, so the card still reads as a card.
    m_body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_model = new KartuStokTableModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("kartuStokTable"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(34);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setStyleSheet(
        QStringLiteral("QTableView { border: none; } QTableView::item { border-bottom: 1px solid "
                       "#EEEEEE; } QHeaderView::section { background: %1; color: white; "
                       "font-weight: bold; border: none; padding: 6px; }")
            .arg(AppColor::primary().name()));
    // Watching the viewport lets the column widths follow every resize of the visible area.
    m_table->viewport()->installEventFilter(this);
    bodyLayout->addWidget(m_table, 1);
    m_empty = new QLabel(QStringLiteral("Tidak ada riwayat pergerakan stok di bulan ini."));
    m_empty->setObjectName(QStringLiteral("emptyLabel"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: #757575;"));
    bodyLayout->addWidget(m_empty, 1);
    layout->addWidget(m_body, 1);

    // Index -1 only comes from a cleared combo and is ignored. The year is kept and the day set to
    // 1, which exists in every month, so a today of the 31st cannot make an invalid date.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_period = QDate(m_period.year(), m_month->itemData(index).toInt(), 1);
        _muatRiwayat();
    });
    connect(m_year, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        // The year lambda keeps the month and likewise pins the day to 1.
        m_period = QDate(m_year->itemData(index).toInt(), m_period.month(), 1);
        _muatRiwayat();
    });
    _muatRiwayat();
}

// The controller fills rows or an error text, keyed by item id, year and month. The model is
// always given the current time along with the rows.
void KartuStokDialog::_muatRiwayat() {
    QList<QVariantMap> rows;
    QString error;
    // An item that has no id yet is requested as -1.
    if (!KartuStokController::getKartuStok(m_item.id.value_or(-1), m_period.year(), m_period.month(), &rows,
                                           &error)) {
        // The card has nothing to show but the reason.
        m_model->setRows({}, Clock::instance().now());
        m_empty->setText(QStringLiteral("Gagal memuat kartu stok: ") + error);
        _tampilkanKosong(true);
        return;
    }
    m_model->setRows(rows, Clock::instance().now());
    // The default text is restored because an earlier failed load may have replaced it.
    m_empty->setText(QStringLiteral("Tidak ada riwayat pergerakan stok di bulan ini."));
    _tampilkanKosong(rows.isEmpty());
    _aturLebarKolom();
}

void KartuStokDialog::_tampilkanKosong(bool kosong) {
    // Empty: the table shrinks to its header row and the message fills the room below it.
    const int headerOnly = m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth();
    // QWIDGETSIZE_MAX lifts the height cap set by an earlier empty month.
    m_table->setMaximumHeight(kosong ? headerOnly : QWIDGETSIZE_MAX);
    m_empty->setVisible(kosong);
}

// The event is always passed on, so this filter never swallows a resize.
bool KartuStokDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        _aturLebarKolom();
    return QDialog::eventFilter(watched, event);
}

// Worked example: the fixed widths sum to 570. A viewport 1200 wide leaves rest 630. A longest
// name of 250 gives pihak 266, under the cap of 315, so Keterangan gets 364.
void KartuStokDialog::_aturLebarKolom() {
    int fixed = 0;
    for (int w : kFixed)
        fixed += w;
    // Clamped at 0 when the viewport is narrower than the fixed columns; the header minimum below
    // still applies then.
    const int rest = qMax(0, m_table->viewport()->width() - fixed);
    // A month of one item is a few dozen rows: measuring their names is cheap.
    const QFontMetrics fm(m_table->font());
    // Starting from the header's own hint keeps the column at least as wide as its title. Each
    // name adds 16 for the cell padding.
    int pihak = m_table->horizontalHeader()->sectionSizeHint(KartuStokTableModel::Pihak);
    for (int r = 0; r < m_model->rowCount(); ++r)
        pihak =
            qMax(pihak,
                 fm.horizontalAdvance(m_model->index(r, KartuStokTableModel::Pihak).data().toString()) + 16);
    // Capping at half of rest keeps at least that much for Keterangan.
    pihak = qMin(pihak, rest / 2);
    for (int c = 0; c < KartuStokTableModel::ColumnCount; ++c) {
        int width = kFixed[c];
        if (c == KartuStokTableModel::Keterangan)
            width = rest - pihak;
        else if (c == KartuStokTableModel::Pihak)
            width = pihak;
        // Never narrower than its header: a cut title ("elanggan/Supplier") reads as another word.
        m_table->setColumnWidth(c, qMax(width, m_table->horizontalHeader()->sectionSizeHint(c)));
    }
}
