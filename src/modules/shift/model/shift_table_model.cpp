/*
 * Backs the shift table with a flat list of BarisShiftTutup rows that setRows replaces whole. data
 * formats each column from the row's ShiftModel and its summed corrections, right-aligns the money
 * columns and colours a non-zero difference. No index has children, so every parent-valid query
 * answers 0.
 */
#include "modules/shift/model/shift_table_model.h"

#include <QBrush>
#include <QColor>

#include "modules/shift/controller/laporan_shift_teks.h"

ShiftTableModel::ShiftTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ShiftTableModel::setRows(QList<ShiftController::BarisShiftTutup> rows) {
    // The reset makes attached views drop their selection and read every row again. The list is
    // moved in, not merged with what was there.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const ShiftController::BarisShiftTutup* ShiftTableModel::rowAt(int row) const {
    // Gives nullptr out of range. The pointer stays valid only until the next setRows replaces the
    // list.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int ShiftTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ShiftTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : JumlahKolom;
}

QVariant ShiftTableModel::data(const QModelIndex& index, int role) const {
    const auto* r = rowAt(index.row());
    // The row is checked before the index, and rowAt already rejects a negative or too-large row,
    // so an invalid index never reaches m_rows.
    if (!r || !index.isValid())
        return {};
    const ShiftModel& s = r->shift;
    auto uang = [](const std::optional<Rupiah>& v) {
        return v ? QStringLiteral("Rp ") + v->grouped() : QString();
    };
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case NoZ:
                // The Z column also shows status. With no Z number a counted shift reads
                // "Dihitung" and any other reads "Buka".
                return s.noZ ? QString::number(*s.noZ)
                             : (s.dihitung() ? QStringLiteral("Dihitung") : QStringLiteral("Buka"));
            case Kasir:
                return s.namaKasir;
            case Komputer:
                return s.komputer;
            case Mulai:
                return LaporanShiftTeks::waktu(s.mulai);
            case Selesai:
                // A shift not closed yet has an empty selesai, which shows as a blank cell instead
                // of being passed to the time formatter.
                return s.selesai.isEmpty() ? QString() : LaporanShiftTeks::waktu(s.selesai);
            case Seharusnya:
                return uang(s.uangSeharusnya);
            case Dihitung:
                return uang(s.uangDihitung);
            case Selisih:
                return s.selisih ? LaporanShiftTeks::teksSelisih(*s.selisih) : QString();
            case Koreksi:
                // A zero correction sum stays blank, so only shifts that were corrected show a
                // figure.
                return r->koreksi.isZero() ? QString() : QStringLiteral("Rp ") + r->koreksi.grouped();
            case Alasan:
                return s.alasanSelisih;
        }
    }
    // This relies on the enum order: Seharusnya, Dihitung, Selisih and Koreksi are the four
    // adjacent money columns.
    if (role == Qt::TextAlignmentRole && index.column() >= Seharusnya && index.column() <= Koreksi)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // A short drawer (negative difference) is red, an over drawer green, and a zero or absent
    // difference keeps the view's default colour.
    if (role == Qt::ForegroundRole && index.column() == Selisih && s.selisih && !s.selisih->isZero())
        return QBrush(s.selisih->isNegative() ? QColor(0xC6, 0x28, 0x28) : QColor(0x2E, 0x7D, 0x32));
    return {};
}

QVariant ShiftTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kJudul[] = {"No. Z",      "Kasir",    "Komputer", "Mulai",   "Selesai",
                                         "Seharusnya", "Dihitung", "Selisih",  "Koreksi", "Alasan"};
    // kJudul must keep the order and count of Kolom. A section outside 0..9 gives an empty
    // QVariant.
    return section >= 0 && section < JumlahKolom ? QString::fromLatin1(kJudul[section]) : QVariant();
}
