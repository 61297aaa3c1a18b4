#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "modules/shift/controller/shift_controller.h"

// Shifts as rows of a table: the open ones (no figures yet) and the closed ones with their count,
// expected cash, difference and corrections. A period of closings is a few rows a day, so it is held
// whole; the view draws only what shows.
class ShiftTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kolom {
        NoZ,
        Kasir,
        Komputer,
        Mulai,
        Selesai,
        Seharusnya,
        Dihitung,
        Selisih,
        Koreksi,
        Alasan,
        JumlahKolom
    };

    explicit ShiftTableModel(QObject* parent = nullptr);

    void setRows(QList<ShiftController::BarisShiftTutup> rows);
    const ShiftController::BarisShiftTutup* rowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ShiftController::BarisShiftTutup> m_rows;
};
