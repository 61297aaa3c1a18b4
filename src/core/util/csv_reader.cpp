/*
 * Turns raw file bytes into rows of text fields in a single pass. parse drops a UTF-8 byte-order
 * mark, decodes strictly, then walks the characters, collecting into a field buffer and a row
 * buffer that the takeField and endRow helpers flush. Any failure clears the rows already read and
 * returns only a message naming the row being read, so a caller gets either every row or none.
 * readFile supplies the bytes parse needs and refuses a file over kMaxFileBytes before loading it.
 */
#include "core/util/csv_reader.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString rowError(const QString& text, qsizetype row) {
    return QStringLiteral("Baris %1: %2").arg(row).arg(text);
}

}  // namespace

CsvReader::Result CsvReader::parse(const QByteArray& bytes, QChar separator) {
    Result result;
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless decoding, with hasError checked afterwards, means one invalid byte refuses the
    // whole file instead of being silently replaced.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(view);
    if (decoder.hasError()) {
        result.error = QStringLiteral("File bukan teks UTF-8. Simpan ulang sebagai \"CSV UTF-8\".");
        return result;
    }

    const qsizetype n = text.size();
    const QChar* s = text.constData();
    QStringList row;
    QString field;
    qsizetype i = 0;
    bool rowStarted = false;  // something of the current row has been read
    // The row being read is numbered from one after the rows already completed, so with a header
    // row the first data row is reported as row 2.
    auto rowNumber = [&] { return result.rows.size() + 1; };
    auto fail = [&](const QString& message) {
        result.error = rowError(message, rowNumber());
        // Clearing the rows here keeps the rule that a failed parse leaves no partial table
        // behind.
        result.rows.clear();
        return result;
    };
    // Fields are never null strings: bound into SQL a null string would be NULL, not empty text.
    auto takeField = [&] {
        row << (field.isNull() ? QStringLiteral("") : field);
        field = QString();
    };
    auto endRow = [&] {
        // An empty line carries no field at all, not one empty field.
        if (rowStarted)
            takeField();
        result.rows << row;
        row.clear();
        rowStarted = false;
    };

    while (i < n) {
        // At the start of a field.
        if (s[i] == u'"') {
            rowStarted = true;
            ++i;
            for (;;) {
                if (i >= n)
                    return fail(QStringLiteral("tanda kutip \" tidak ditutup."));
                if (s[i] == u'"') {
                    // Inside quotes, two quotes in a row stand for one: the input "a""b" gives the
                    // field a"b.
                    if (i + 1 < n && s[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += s[i++];
            }
            // After the closing quote only a separator, a line end or the end of the text may
            // follow, so "ab"c is refused.
            if (i < n && s[i] != separator && s[i] != u'\r' && s[i] != u'\n')
                return fail(QStringLiteral("ada teks sesudah tanda kutip penutup."));
        } else {
            const qsizetype start = i;
            while (i < n && s[i] != separator && s[i] != u'\r' && s[i] != u'\n')
                ++i;
            field += QStringView(s + start, i - start);
            // Only a non-empty unquoted run marks the row as started, so a line with nothing on it
            // stays a row without fields.
            if (i > start)
                rowStarted = true;
        }
        if (i >= n)
            break;
        if (s[i] == separator) {
            takeField();
            // The separator marks the row as started even after an empty field, so the last field
            // is still taken: "a," gives ["a", ""] and ",x" gives ["", "x"].
            rowStarted = true;
            ++i;
            continue;
        }
        if (s[i] == u'\r') {
            if (i + 1 < n && s[i + 1] == u'\n') {
                endRow();
                i += 2;
                continue;
            }
            return fail(QStringLiteral("baris diakhiri CR saja; akhir baris harus CR LF atau LF."));
        }
        // LF alone: what most editors and spreadsheets on Linux write.
        endRow();
        ++i;
    }
    // The last row needs no line end; a line end after it starts no new row.
    if (rowStarted) {
        takeField();
        result.rows << row;
    }
    return result;
}

bool CsvReader::readFile(const QString& path, QByteArray* bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("File tidak dapat dibuka: ") + file.errorString();
        return false;
    }
    // The size is checked after opening but before readAll, so an oversize file is never loaded;
    // the message gives the limit in whole megabytes (64).
    if (file.size() > kMaxFileBytes) {
        *error = QStringLiteral("File terlalu besar (lebih dari %1 MB).").arg(kMaxFileBytes / (1024 * 1024));
        return false;
    }
    *bytes = file.readAll();
    // readAll reports no failure of its own, so the device error is checked to catch a read that
    // stopped part-way.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("File tidak dapat dibaca: ") + file.errorString();
        return false;
    }
    return true;
}
