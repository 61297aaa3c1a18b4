#include "modules/kasir/view/item_search_popup.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "core/config/app_color.h"
#include "core/util/format.h"
#include "core/util/qty.h"
#include "core/widget/dialog_parts.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"

namespace {

// The matches as the table shows them. A broad keyword on a large catalogue matches tens of thousands of
// entries: a cell's text (and the member's price) is made only when the view draws it.
class MatchModel : public QAbstractTableModel {
public:
    MatchModel(const QList<SearchEntry>& matches, QObject* parent)
        : QAbstractTableModel(parent), m_matches(matches) {}

    // The entries' items were read again (another till sold some): their stock and prices redraw.
    void figuresChanged(const QList<SearchEntry>& matches) {
        m_matches = matches;
        if (!m_matches.isEmpty())
            Q_EMIT dataChanged(index(0, 2), index(int(m_matches.size()) - 1, 4));
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_matches.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const QStringList judul{QStringLiteral("Barcode"), QStringLiteral("Nama Item"),
                                       QStringLiteral("Sisa Stok"), QStringLiteral("Satuan"),
                                       QStringLiteral("Harga Jual")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < judul.size())
            return judul.at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_matches.size())
            return {};
        const SearchEntry& e = m_matches.at(index.row());
        switch (role) {
            case Qt::DisplayRole:
                switch (index.column()) {
                    case 0:
                        return e.barcode;
                    case 1:
                        return e.barang.namaBarang;
                    case 2:
                        return ItemSearchPopup::stokText(e.barang.stok, e.pengali, e.barang.satuanDasar);
                    case 3:
                        return e.satuan;
                    case 4:
                        return QStringLiteral("Rp ") +
                               Format::rupiah(
                                   KasirController::instance().getHargaByMember(e.barang, e.satuan));
                }
                break;
            case Qt::FontRole:
                if (index.column() == 0) {
                    QFont bold;
                    bold.setBold(true);
                    return bold;
                }
                break;
            case Qt::ForegroundRole:
                if (index.column() == 3)
                    return QColor(0x1565C0);
                break;
        }
        return {};
    }

private:
    QList<SearchEntry> m_matches;  // shares the popup's list
};

}  // namespace

QString ItemSearchPopup::stokText(double stok, double pengali, const QString& satuanDasar) {
    if (!(pengali > 1) || stok < 0)
        return pengali > 1 ? Qty::format(stok) + QLatin1Char(' ') + satuanDasar : Qty::format(stok);
    // A rounded fraction would promise a carton that is not there (70 of 72 pieces read "1.0"): whole
    // units as a whole number, and what is left over in the base unit beside them.
    const double utuh = std::floor(stok / pengali + 1e-9);
    const double sisa = stok - utuh * pengali;
    const QString text = Qty::format(utuh);
    if (sisa < 1e-9)
        return text;
    return text + QStringLiteral(" + ") + Qty::format(sisa) + QLatin1Char(' ') + satuanDasar;
}

ItemSearchPopup::ItemSearchPopup(const QString& keyword, const QList<SearchEntry>& matches, QWidget* parent)
    : QDialog(parent), m_matches(matches) {
    setObjectName(QStringLiteral("itemSearchPopup"));
    setWindowTitle(QStringLiteral("Daftar Item"));
    setModal(true);
    DialogParts::resizeWithin(this, QSize(900, 500));

    auto* layout = new QVBoxLayout(this);
    auto* title = DialogParts::addTitleBar(
        this, layout, QStringLiteral("⌕ Daftar Item (Kata Kunci: ") + keyword + QStringLiteral(")"), 16);
    title->setObjectName(QStringLiteral("titleLabel"));

    m_model = new MatchModel(m_matches, this);
    // The kept catalogue follows every till's sales; a popup left open shows what is left now, and
    // the entry it hands over carries that stock into the cart's check.
    connect(&BarangController::instance(), &BarangController::catalogueChanged, this,
            &ItemSearchPopup::ikutiKatalog);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("itemTable"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAutoScroll(false);
    m_table->verticalHeader()->hide();
    // Every column but the name is as wide as its longest text: a cut barcode would make a pack row
    // and a carton row of the same item look alike.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral(
            "QHeaderView::section { background: %1; color: white; font-weight: bold; padding: 6px; }")
            .arg(AppColor::primary().name()));
    m_table->installEventFilter(this);
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    layout->addWidget(m_table, 1);

    highlight(0);
    m_table->setFocus();
}

void ItemSearchPopup::ikutiKatalog() {
    QHash<qint64, QList<qsizetype>> rowsById;
    for (qsizetype i = 0; i < m_matches.size(); ++i) {
        if (m_matches.at(i).barang.id)
            rowsById[*m_matches.at(i).barang.id].append(i);
    }
    if (rowsById.isEmpty())
        return;
    // One walk of the catalogue per change that reached it (never per keystroke).
    const KatalogBarang& catalogue = BarangController::instance().catalogue();
    for (qsizetype i = 0; i < catalogue.size(); ++i) {
        const auto id = catalogue.id(i);
        const auto it = id ? rowsById.constFind(*id) : rowsById.cend();
        if (it == rowsById.cend())
            continue;
        const BarangModel item = catalogue.at(i);
        for (const qsizetype row : *it)
            m_matches[row].barang = item;
    }
    static_cast<MatchModel*>(m_model)->figuresChanged(m_matches);
}

void ItemSearchPopup::highlight(int row) {
    if (m_matches.isEmpty())
        return;
    m_row = std::clamp(row, 0, int(m_matches.size()) - 1);
    m_table->selectRow(m_row);
}

void ItemSearchPopup::choose(int row) {
    if (row < 0 || row >= m_matches.size())
        return;
    m_chosen = m_matches.at(row);
    accept();
}

bool ItemSearchPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return event->isAccepted();
    }
    return QDialog::eventFilter(watched, event);
}

void ItemSearchPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Down:
            highlight(m_row + 1);
            break;
        case Qt::Key_Up:
            highlight(m_row - 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose(m_row);
            break;
        case Qt::Key_Escape:
            reject();
            break;
        default:
            event->ignore();
            return;
    }
    event->accept();
}
