#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>

#include "modules/supplier/model/supplier_model.h"

// The shared supplier list (supplier, items and purchase pages) and the supplier debt payments.
// Operations return false when the database refused; the list is then left as it was.
class SupplierController : public QObject {
    Q_OBJECT
public:
    static SupplierController& instance();

    bool isLoading() const { return m_loading; }
    const QList<SupplierModel>& suppliers() const { return m_suppliers; }

    bool loadSuppliers();
    bool addSupplier(const SupplierModel& supplier);
    bool updateSupplier(const SupplierModel& supplier);
    // Lowers the debt and records the payment, in one transaction.
    bool bayarHutang(qint64 id, double amount);
    // A payment's reference: "BYR-" + milliseconds since 1970; in a till's series "BYR-A-" + the same.
    static QString noRefFor(const QDateTime& time, const QString& seri = QString());

    QString lastError() const { return m_lastError; }
    void reset();

Q_SIGNALS:
    void loadingChanged(bool loading);
    void suppliersChanged();

private:
    SupplierController() = default;
    void setLoading(bool loading);

    bool m_loading = false;
    QList<SupplierModel> m_suppliers;
    QString m_lastError;
};
