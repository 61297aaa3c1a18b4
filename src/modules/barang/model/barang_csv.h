#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The item file: 22 columns of `barang`. The export writes them with ","; the import reads files
// separated by ";" (spreadsheets in Indonesian settings write these) and also our own "," files,
// chosen by the header row. A file is checked whole before anything is written, so a broken file
// writes nothing: a number beyond the item form's bounds (a negative stock or price, 1e300) refuses
// it with the row and the column. Text cells that our export guarded with an apostrophe come back as
// they were stored.
class BarangCsv {
public:
    struct Row {
        int line = 0;         // 1 is the header
        QVariantList values;  // the 22 columns in file order, ready to bind
        QString kodeItem;
        double stok = 0;
        QString satuanDasar;
    };
    struct Plan {
        bool empty = false;  // fewer than 2 rows: "File Kosong!"
        QString error;       // the file cannot be imported; nothing may be written
        QChar separator = u';';
        QList<Row> rows;     // the rows to store, in file order (skipped rows left out)
        QList<int> skipped;  // rows left out (no code, or fewer than 22 fields); empty lines aside
        bool ok() const { return !empty && error.isEmpty(); }
    };

    static const QStringList& columns();
    // The whole file as read from disk.
    static Plan read(const QByteArray& bytes);
    // A number column: the field as a decimal number, 0 when it is not one.
    static double parseDbl(const QString& field);
};
