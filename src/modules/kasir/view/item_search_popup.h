#pragma once

#include <QDialog>
#include <optional>

#include "modules/kasir/controller/barang_search_index.h"

class QTableView;
class QAbstractItemModel;

// The entries that matched a typed keyword, to pick one with the arrow keys and Enter or a click.
// Escape, the close button or a click outside close it without a choice.
class ItemSearchPopup : public QDialog {
    Q_OBJECT
public:
    ItemSearchPopup(const QString& keyword, const QList<SearchEntry>& matches, QWidget* parent);

    int highlighted() const { return m_row; }
    // The entry chosen, once the popup has closed with a choice.
    const std::optional<SearchEntry>& chosen() const { return m_chosen; }

    // What is available in the entry's unit: whole units as a whole number and the rest in the base
    // unit ("0 + 70 PCS" of a carton of 72); a base-unit entry, or a stock below zero, as the base
    // figure itself.
    static QString stokText(double stok, double pengali, const QString& satuanDasar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ikutiKatalog();
    void highlight(int row);
    void choose(int row);

    QList<SearchEntry> m_matches;
    QTableView* m_table;
    QAbstractItemModel* m_model;
    int m_row = 0;
    std::optional<SearchEntry> m_chosen;
};
