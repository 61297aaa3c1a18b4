/*
 * Turns one database row map into a SupplierModel. Missing columns become empty text or a zero
 * debt, and the id stays unset unless the row has a non-null id.
 */
#include "modules/supplier/model/supplier_model.h"

SupplierModel SupplierModel::fromMap(const QVariantMap& row) {
    SupplierModel s;
    const QVariant id = row.value(QStringLiteral("id"));
    if (!id.isNull() && id.isValid())
        s.id = id.toLongLong();
    s.nama = row.value(QStringLiteral("nama")).toString();
    s.noWa = row.value(QStringLiteral("no_wa")).toString();
    s.alamat = row.value(QStringLiteral("alamat")).toString();
    s.hutang = row.value(QStringLiteral("hutang")).toDouble();
    return s;
}
