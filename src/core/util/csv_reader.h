#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads the CSV files that spreadsheets and our own exports write: UTF-8 (a leading byte-order mark
// is dropped), double quotes around a field, a doubled quote inside standing for one, rows ending at
// CR LF or at LF alone (Linux editors and spreadsheets). Anything it cannot read without guessing
// (broken UTF-8, an unclosed quote, a bare CR between rows) is refused with a message that names the
// row, never read half-way.
class CsvReader {
public:
    struct Result {
        QList<QStringList> rows;  // an empty line is a row without fields
        QString error;            // empty when the whole text was read
        bool ok() const { return error.isEmpty(); }
    };

    // Larger files are refused before they are read: a full catalogue is a few tens of megabytes.
    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

    static Result parse(const QByteArray& bytes, QChar separator);
    // The whole file, or false with a message (missing, unreadable, too large).
    static bool readFile(const QString& path, QByteArray* bytes, QString* error);
};
