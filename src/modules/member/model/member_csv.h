#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The member file: 8 columns of `members`, separated by ",". An absent number is written as null and
// any field that is not a number reads back as NULL; a number beyond the member form's bounds (a
// negative kasbon or points) refuses the file with its row and column. Text cells our export guarded
// with an apostrophe come back as stored. The file is checked whole before anything is written; the
// import then writes every row or none.
class MemberCsv {
public:
    struct Plan {
        bool empty = false;  // fewer than 2 rows: "File Kosong!"
        QString error;
        int fileRows = 0;          // rows after the header, skipped ones included (the count shown)
        QList<QVariantList> rows;  // bound values of the 8 columns, in column order
        QList<int> skipped;        // rows left out for an empty no_wa; empty lines aside
        bool ok() const { return !empty && error.isEmpty(); }
    };

    static const QStringList& columns();
    static Plan read(const QByteArray& bytes);
};
