#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// One supplier and what the shop still owes it.
struct SupplierModel {
    std::optional<qint64> id;
    QString nama;
    QString noWa;
    QString alamat;
    double hutang = 0;

    static SupplierModel fromMap(const QVariantMap& row);
};
