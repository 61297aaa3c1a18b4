#pragma once

#include <QWidget>

class QStackedWidget;
class QVBoxLayout;
struct SupplierModel;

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
    QWidget* _card(const SupplierModel& supplier);

    QStackedWidget* m_stack;
    QWidget* m_cards;
    QVBoxLayout* m_cardsLayout;
};
