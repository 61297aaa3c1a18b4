#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QTableView;
class QStandardItemModel;

// A list to pick one row from, with the arrow keys and Enter or a click. Escape or the close button
// end it without a choice (rejected); a choice emits dipilih(row) and accepts.
class PilihanDialog : public QDialog {
    Q_OBJECT
public:
    struct Kolom {
        QString judul;
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        int lebar = 0;  // fixed width in points; 0: shares the rest by its stretch
        int stretch = 1;
        bool tebal = false;
    };

    // Without columns the rows are one text each and no header is shown.
    PilihanDialog(const QString& judul, const QList<Kolom>& kolom, const QList<QStringList>& baris,
                  QWidget* parent);

    QTableView* table() const { return m_table; }

    // Once a dialog over the page has closed: the page's window takes the keyboard back and field
    // the focus (with its text selected when it is a line edit).
    static void fokusSetelahnya(QWidget* field);

Q_SIGNALS:
    void dipilih(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(int row);
    void spreadColumns();

    QList<Kolom> m_kolom;
    QTableView* m_table;
    QStandardItemModel* m_model;
};
