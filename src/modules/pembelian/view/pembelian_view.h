#pragma once

#include <QVariant>
#include <QWidget>

#include "modules/pembelian/controller/pembelian_search.h"
#include "modules/pembelian/model/daftar_pembelian.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QWidget;
template <typename Row>
class KartuListModel;

// The purchase page: lines of items in their units at their cost, an optional supplier, a credit
// purchase with its down payment, and the grand total. Typing searches half a second after the last
// change; Enter (a scanner's too) searches at once.
class PembelianView : public QWidget {
    Q_OBJECT
public:
    explicit PembelianView(QWidget* parent = nullptr);

    const DaftarPembelian& daftar() const { return m_daftar; }

private:
    QWidget* _buildLeft();
    QWidget* _buildRight();
    void _cari(const QString& text);
    void _tambah(const PembelianEntry& entry);
    void _editLine(int index);
    void _refreshLines();
    // What one purchase line shows under a role of KartuDelegate.
    static QVariant _baris(const CartItemModel& line, const LotPembelian& lot, int role);
    void _refreshSuppliers();
    void _setTempo(bool tempo);
    void _simpan();

    DaftarPembelian m_daftar;
    PembelianSearch m_search;
    QTimer* m_searchTimer;
    QString m_pendingText;

    QLineEdit* m_qty;
    QLineEdit* m_tglKedaluwarsa;
    QLineEdit* m_batch;
    QLineEdit* m_searchField;
    QStackedWidget* m_linesStack;
    KartuListModel<CartItemModel>* m_linesModel;
    QComboBox* m_supplier;
    QCheckBox* m_tempo;
    QWidget* m_dpBox;
    QLineEdit* m_dp;
    QLabel* m_grandTotal;
};
