/*
 * Turns a database error text into a short Indonesian cause: a case-insensitive substring search
 * through a fixed table, taken in table order, and otherwise the error's own text with the Qt
 * driver's trailing "Unable to ..." sentence removed.
 */
#include "database/sebab_gagal.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>

QString SebabGagal::jelaskan(const QString& error) {
    // SQLite's messages (sqlite3_errstr), as the Qt driver passes them on; the first match wins.
    static const QList<QPair<QString, QString>> sebab{
        {QStringLiteral("database is locked"),
         QStringLiteral("file database sedang dikunci program lain (mis. backup atau Lumera kedua)")},
        {QStringLiteral("database table is locked"),
         QStringLiteral("file database sedang dikunci program lain (mis. backup atau Lumera kedua)")},
        {QStringLiteral("readonly database"), QStringLiteral("file database hanya bisa dibaca (read-only)")},
        {QStringLiteral("read-only"), QStringLiteral("file database hanya bisa dibaca (read-only)")},
        {QStringLiteral("disk is full"), QStringLiteral("disk penuh")},
        {QStringLiteral("disk image is malformed"), QStringLiteral("file database rusak")},
        {QStringLiteral("file is not a database"), QStringLiteral("file database rusak atau bukan database")},
        {QStringLiteral("unable to open database file"),
         QStringLiteral("file database tidak dapat dibuka atau folder data tidak bisa ditulis")},
        {QStringLiteral("disk I/O error"), QStringLiteral("gagal membaca/menulis disk")},
    };
    for (const auto& [kata, arti] : sebab) {
        // A substring test, not equality: the message may carry more words around SQLite's phrase,
        // so "attempt to write a readonly database" still matches "readonly database".
        if (error.contains(kata, Qt::CaseInsensitive))
            return arti;
    }
    // Unknown to this list: the error's own words, without the Qt driver's English tail.
    static const QRegularExpression ekorDriver(QStringLiteral("\\s+Unable to [A-Za-z ]+$"));
    // Example: "no such table: x Unable to execute statement" becomes "no such table: x"; the tail
    // is cut only when it ends the text and holds letters and spaces alone.
    return QString(error).remove(ekorDriver).trimmed();
}
