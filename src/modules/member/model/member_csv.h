#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The member file: 8 columns of `members`, separated by ",". An absent number is written as null and
// any field that is not a number reads back as NULL. The file is checked whole before anything is
// written; the import then writes every row or none.
class MemberCsv {
public:
    struct Plan {
        bool empty = false;  // fewer than 2 rows: "File Kosong!"
        QString error;
        int fileRows = 0;          // rows after the header, skipped ones included (the count shown)
        QList<QVariantList> rows;  // bound values of the 8 columns, in column order
        bool ok() const { return !empty && error.isEmpty(); }
    };

    static const QStringList& columns();
    static Plan read(const QByteArray& bytes);
};
