#pragma once

#include <QByteArray>
#include <QString>

class QSqlDatabase;

// The few calls of libpq that Qt's PostgreSQL driver does not offer (COPY, a row read straight from the
// server's text), taken at run time from the client library the driver has loaded already, so the
// program builds without that library's headers. Every call runs on the driver's own connection, so it
// takes part in the transaction the driver began.
class KlienPq {
public:
    // The calls, or nullptr when the library or one of its calls is not there (then use the driver).
    static const KlienPq* muat();
    // The driver's libpq connection of an open server connection; nullptr for any other.
    static void* sambungan(const QSqlDatabase& db);

    // libpq's result states, as its header numbers them.
    enum Status { PerintahOk = 1, BarisOk = 2, SalinKeluar = 3, SalinMasuk = 4 };

    using Exec = void* (*)(void* conn, const char* sql);
    using ExecParams = void* (*)(void* conn, const char* sql, int n, const unsigned int* types,
                                 const char* const* values, const int* lengths, const int* formats,
                                 int resultFormat);
    using ResultStatus = int (*)(const void* result);
    using ResultErrorMessage = char* (*)(const void* result);
    using ErrorMessage = char* (*)(const void* conn);
    using Clear = void (*)(void* result);
    using GetResult = void* (*)(void* conn);
    using PutCopyData = int (*)(void* conn, const char* buffer, int bytes);
    using PutCopyEnd = int (*)(void* conn, const char* error);
    using GetCopyData = int (*)(void* conn, char** buffer, int async);
    using FreeMem = void (*)(void* ptr);
    using Ntuples = int (*)(const void* result);
    using Nfields = int (*)(const void* result);
    using Ftype = unsigned int (*)(const void* result, int column);
    using GetValue = char* (*)(const void* result, int row, int column);
    using GetLength = int (*)(const void* result, int row, int column);
    using GetIsNull = int (*)(const void* result, int row, int column);

    Exec exec = nullptr;
    ExecParams execParams = nullptr;
    ResultStatus resultStatus = nullptr;
    ResultErrorMessage resultErrorMessage = nullptr;
    ErrorMessage errorMessage = nullptr;
    Clear clear = nullptr;
    GetResult getResult = nullptr;
    PutCopyData putCopyData = nullptr;
    PutCopyEnd putCopyEnd = nullptr;
    GetCopyData getCopyData = nullptr;
    FreeMem freeMem = nullptr;
    Ntuples ntuples = nullptr;
    Nfields nfields = nullptr;
    Ftype ftype = nullptr;
    GetValue getValue = nullptr;
    GetLength getLength = nullptr;
    GetIsNull getIsNull = nullptr;

    // Reads whatever results the connection still has pending (a statement the driver left partly
    // read), so that the next call starts on an idle connection.
    void habiskan(void* conn) const;
    // The server's message for a failed result or connection, as text.
    QString pesan(void* conn, const void* result) const;

private:
    KlienPq() = default;
};
