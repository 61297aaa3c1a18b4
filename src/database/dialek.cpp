#include "database/dialek.h"

namespace Dialek {

QString kunciBaris(Mesin mesin) {
    return mesin == Mesin::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

QString miripTanpaKapital(Mesin mesin, const QString& kolom) {
    return mesin == Mesin::PostgreSQL ? kolom + QStringLiteral(" ILIKE ?")
                                      : kolom + QStringLiteral(" LIKE ?");
}

QString gabungTeks(Mesin mesin, const QString& ekspresi, const QString& pemisah) {
    const QString literal = QLatin1Char('\'') +
                            QString(pemisah).replace(QLatin1Char('\''), QStringLiteral("''")) +
                            QLatin1Char('\'');
    if (mesin == Mesin::PostgreSQL)
        return QStringLiteral("string_agg(CAST(%1 AS TEXT), %2)").arg(ekspresi, literal);
    return QStringLiteral("group_concat(%1, %2)").arg(ekspresi, literal);
}

}  // namespace Dialek
