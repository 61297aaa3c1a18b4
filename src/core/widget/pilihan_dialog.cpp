/*
 * A modal pick-one dialog over a read-only table. The constructor turns the columns and row texts
 * into a QStandardItemModel. A click or Enter calls choose, which emits dipilih and accepts, and
 * every resize spreads the column widths again. fokusSetelahnya is a separate helper for handing
 * focus back to a page field.
 */
#include "core/widget/pilihan_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/widget/dialog_parts.h"

PilihanDialog::PilihanDialog(const QString& judul, const QList<Kolom>& kolom, const QList<QStringList>& baris,
                             QWidget* parent)
    : QDialog(parent), m_kolom(kolom) {
    setObjectName(QStringLiteral("pilihanDialog"));
    setWindowTitle(judul);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    DialogParts::addTitleBar(this, layout, judul)->setObjectName(QStringLiteral("titleLabel"));

    // With no columns given, one default Kolom is added so that each row shows its first text in a
    // single column, and the header is then hidden.
    const bool plain = m_kolom.isEmpty();
    if (plain)
        m_kolom.append(Kolom{});
    m_model = new QStandardItemModel(0, int(m_kolom.size()), this);
    QStringList headers;
    for (const Kolom& k : m_kolom)
        headers << k.judul;
    m_model->setHorizontalHeaderLabels(headers);
    for (const QStringList& texts : baris) {
        QList<QStandardItem*> cells;
        for (int c = 0; c < m_kolom.size(); ++c) {
            // value(c) gives an empty text when a row has fewer texts than there are columns;
            // extra texts beyond the columns are ignored.
            auto* cell = new QStandardItem(texts.value(c));
            cell->setTextAlignment(m_kolom.at(c).align);
            if (m_kolom.at(c).tebal) {
                QFont bold = cell->font();
                bold.setBold(true);
                cell->setFont(bold);
            }
            cells << cell;
        }
        m_model->appendRow(cells);
    }

    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("pilihanTable"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setVisible(!plain);
    m_table->setShowGrid(false);
    m_table->installEventFilter(this);
    layout->addWidget(m_table, 1);
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    if (m_model->rowCount() > 0)
        m_table->selectRow(0);
    m_table->setFocus();
}

void PilihanDialog::choose(int row) {
    // Guards against there being no current row (row -1), such as Enter pressed on an empty table.
    if (row < 0 || row >= m_model->rowCount())
        return;
    Q_EMIT dipilih(row);
    accept();
}

bool PilihanDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(m_table->currentIndex().row());
            // Consuming Enter keeps it from reaching the table and the dialog's own key handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PilihanDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    spreadColumns();
}

// Fixed columns keep their width; the others share what is left by their stretch.
void PilihanDialog::spreadColumns() {
    int fixed = 0;
    int shares = 0;
    for (const Kolom& k : m_kolom) {
        fixed += k.lebar;
        shares += k.lebar > 0 ? 0 : k.stretch;
    }
    // Example: a viewport of 500 with columns of lebar 100, 0 (stretch 2) and 0 (stretch 1) gives
    // fixed 100, free 400 and shares 3. The widths are then 100, 266 and 133, and a fixed column's
    // stretch is ignored.
    const int free = qMax(0, m_table->viewport()->width() - fixed);
    for (int c = 0; c < m_kolom.size(); ++c) {
        const Kolom& k = m_kolom.at(c);
        // When no column has a share (every stretch is zero), each non-fixed column gets all of
        // the free width.
        m_table->setColumnWidth(c, k.lebar > 0 ? k.lebar : (shares ? free * k.stretch / shares : free));
    }
}

void PilihanDialog::fokusSetelahnya(QWidget* field) {
    // This is deferred to the next pass of the event loop so that it runs after the closing dialog
    // has given up activation and focus.
    QTimer::singleShot(0, field, [field] {
        field->window()->activateWindow();
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    });
}
