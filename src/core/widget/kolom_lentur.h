#pragma once

#include <QObject>

class QTableView;

// One column of a table takes the room the others leave, but never less than a readable width:
// below that the table scrolls sideways instead of cutting the column to a few letters (Qt's own
// stretch would shrink it to almost nothing). The other columns keep the widths they were given.
class KolomLentur : public QObject {
    Q_OBJECT
public:
    static void pasang(QTableView* table, int column, int minimum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KolomLentur(QTableView* table, int column, int minimum);
    void atur();

    QTableView* m_table;
    int m_column;
    int m_minimum;
};
