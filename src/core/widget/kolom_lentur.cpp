/*
 * Keeps one table column as wide as the viewport minus the other visible columns, but never below
 * a minimum. pasang creates a filter owned by the table, and every resize of the viewport
 * recomputes that width.
 */
#include "core/widget/kolom_lentur.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

KolomLentur::KolomLentur(QTableView* table, int column, int minimum)
    : QObject(table), m_table(table), m_column(column), m_minimum(minimum) {}

void KolomLentur::pasang(QTableView* table, int column, int minimum) {
    auto* lentur = new KolomLentur(table, column, minimum);
    table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    table->viewport()->installEventFilter(lentur);
    lentur->atur();
}

bool KolomLentur::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        atur();
    return QObject::eventFilter(watched, event);
}

void KolomLentur::atur() {
    int others = 0;
    for (int c = 0; c < m_table->horizontalHeader()->count(); ++c) {
        if (c != m_column && !m_table->isColumnHidden(c))
            others += m_table->columnWidth(c);
    }
    // Example: a viewport of 800 with the others taking 500 and a minimum of 200 gives 300. A
    // viewport of 600 gives 200, not 100, and the table scrolls sideways.
    m_table->setColumnWidth(m_column, qMax(m_minimum, m_table->viewport()->width() - others));
}
