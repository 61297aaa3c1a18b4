#pragma once

#include <QAbstractListModel>
#include <QList>
#include <functional>

// A list of rows as they were read, each turned into the texts and colours of its card only when the
// view draws it (KartuDelegate's roles): nothing is formatted or built for a row off screen.
template <typename Row>
class KartuListModel : public QAbstractListModel {
public:
    // What a row shows under a role; `nomor` is its place in the list (0 first).
    using Peran = std::function<QVariant(const Row& row, int nomor, int role)>;

    explicit KartuListModel(Peran peran, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_peran(std::move(peran)) {}

    void setRows(QList<Row> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QList<Row>& rows() const { return m_rows; }
    const Row& rowAt(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        return m_peran(m_rows.at(index.row()), index.row(), role);
    }

private:
    QList<Row> m_rows;
    Peran m_peran;
};
