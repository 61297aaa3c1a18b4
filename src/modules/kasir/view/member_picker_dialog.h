#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <optional>

#include "models/member_model.h"

class QLineEdit;
class QListView;

// The shared member list filtered by a typed name (ignoring case) or number (as typed).
class MemberFilterModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NoWaRole = Qt::UserRole + 1, KategoriRole };
    explicit MemberFilterModel(QObject* parent = nullptr);
    void setFilter(const QString& text);
    const MemberModel& memberAt(int row) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<MemberModel> m_all;
    QList<qsizetype> m_rows;
};

// "Pilih Pelanggan (Member)": type to narrow the list, arrows to move, Enter or a click to choose.
class MemberPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit MemberPickerDialog(QWidget* parent);

    // The highlighted row, -1 when none.
    int highlighted() const;
    const std::optional<MemberModel>& chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHighlight(int row);
    void choose(int row);

    QLineEdit* m_search;
    QListView* m_list;
    MemberFilterModel* m_model;
    std::optional<MemberModel> m_chosen;
};
