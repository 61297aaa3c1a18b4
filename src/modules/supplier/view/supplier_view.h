#pragma once

#include <QVariant>
#include <QWidget>

#include "modules/supplier/model/supplier_model.h"

class QModelIndex;
class QStackedWidget;
template <typename Row>
class KartuListModel;

// "/supplier": the suppliers as cards with their debt, and the add, edit, chat and pay actions.
class SupplierView : public QWidget {
    Q_OBJECT
public:
    explicit SupplierView(QWidget* parent = nullptr);

private:
    void _rebuildList();
    void _bukaForm(const SupplierModel* editing);
    void _launchWhatsApp(const SupplierModel& supplier);
    void _bayar(const SupplierModel& supplier);
    // What one supplier's card shows under a role of KartuDelegate (Qt::UserRole: the id).
    static QVariant _card(const SupplierModel& supplier, int role);
    void _tombolKartu(const QModelIndex& index, const QString& tombol);

    QStackedWidget* m_stack;
    KartuListModel<SupplierModel>* m_model;
};
