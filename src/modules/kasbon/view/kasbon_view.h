#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include "models/member_model.h"

class KartuDelegate;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class BayarKasbonDialog;
template <typename Row>
class KartuListModel;
struct BuktiKasbonData;

// "/kasbon": the members who owe kasbon, each with a reminder and a payment, and the drawer
// expenses of today with the form that records one.
class KasbonView : public QWidget {
    Q_OBJECT
public:
    explicit KasbonView(QWidget* parent = nullptr);

private:
    QWidget* _buildDebtorPanel();
    QWidget* _buildExpensePanel();

    void _loadData();
    void _rebuildDebtors();
    // What one debtor's card shows under a role of KartuDelegate (Qt::UserRole: the number).
    static QVariant _buildKasbonCard(const MemberModel& member, int role);
    void _tombolKartu(const QModelIndex& index, const QString& tombol);
    void _tampilkanDialogBayar(const MemberModel& member);
    void _prosesPotongHutang(BayarKasbonDialog* dialog, double nominal, bool cetak);
    static QString _generateStrukWAKasbon(const BuktiKasbonData& data);
    static bool _cetakStrukCicilan(const BuktiKasbonData& data, QString* error);
    static bool _launchWA(const QString& noWa, const QString& pesan);

    void _prosesSimpanPengeluaran();
    void _loadPengeluaran();
    void _rebuildPengeluaran();

    // Screen state: today's expense rows as last loaded.
    QList<QVariantMap> m_pengeluaran;

    QStackedWidget* m_debtorStack;
    KartuListModel<MemberModel>* m_debtors;
    QListView* m_debtorList;
    QLineEdit* m_keterangan;
    QLineEdit* m_nominal;
    QPushButton* m_simpanPengeluaran;
    QStackedWidget* m_pengeluaranStack;
    KartuListModel<QVariantMap>* m_pengeluaranModel;
};
