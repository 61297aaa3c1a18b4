#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "database/database.h"

// One registered customer, identified by the WhatsApp number: price category, spending total,
// loyalty points, store credit ("kasbon") and its limit (0 = no limit).
class MemberModel {
public:
    QString noWa;
    QString nama;
    QString alamat;
    QString kategori = QStringLiteral("Ecer");
    double totalBelanja = 0;
    int poin = 0;
    double kasbon = 0;
    double limitKasbon = 0;
    std::optional<QString> createdAt;

    // Absent values give "", "Ecer" for the category and 0 for numbers; updated_at is ignored.
    // Throws RecordError for a text in a number column or a fraction in `poin`.
    static MemberModel fromMap(const QVariantMap& row);
    // The same from a row of a bulk read that selects columns() in that order.
    static MemberModel fromRow(const Database::Row& row);
    // The columns fromRow() reads, in its order (updated_at is not part of the record).
    static const QStringList& columns();
    // All ten columns; created_at is stamped with the current time when the member has none, and
    // updated_at is always the current time.
    QVariantMap toMap() const;
};
