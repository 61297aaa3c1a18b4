#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QSpinBox;
class QTableView;
class KedaluwarsaListModel;

// What has expired and what expires within the window, with the stock left of each purchased lot
// (first in, first out). Opened from the items page and the reports page.
class KedaluwarsaDialog : public QDialog {
    Q_OBJECT
public:
    explicit KedaluwarsaDialog(QWidget* parent = nullptr);

    KedaluwarsaListModel* model() const { return m_model; }

private:
    void _muat();
    void _simpanBawaan();

    KedaluwarsaListModel* m_model;
    QComboBox* m_saring;
    QSpinBox* m_hari;
    QTableView* m_table;
    QLabel* m_info;
};
