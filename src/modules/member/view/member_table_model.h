#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "models/member_model.h"

// The members table: one row per member of the shared list, with the page's formats and colours.
// Holds its own (implicitly shared) copy of the list so that a reset never reads a list already changed.
class MemberTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { No, NoWa, Nama, Kategori, TotalBelanja, Poin, Kasbon, ColumnCount };

    explicit MemberTableModel(QObject* parent = nullptr);

    void setMembers(const QList<MemberModel>& members);
    const MemberModel& memberAt(int row) const { return m_members.at(row); }
    // The row of the member with this number shows tinted; empty tints none.
    void setSelectedNoWa(const QString& noWa);

    static int columnWidth(Column column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int rowOf(const QString& noWa) const;

    QList<MemberModel> m_members;
    QString m_selectedNoWa;
};
