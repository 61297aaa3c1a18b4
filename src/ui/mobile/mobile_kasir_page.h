#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "modules/kasir/controller/barang_search_index.h"
#include "modules/kasir/view/pembayaran_dialog.h"

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
class CartTableModel;

// The cashier for a narrow window: the same sale as the desktop page, on the same shared cart and
// customer (KasirController), with the same dialogs (item list, stock refusal, member picker, payment)
// and the same storing of the sale. Only the arrangement is smaller: quantity and code on one row,
// the cart as name, quantity and subtotal with a remove sign, the total and "BAYAR" at the bottom.
class MobileKasirPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileKasirPage(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildPelanggan();
    QWidget* buildEntryRow();
    QWidget* buildKeranjang();
    QWidget* buildBottomBar();

    void refreshPelanggan();
    void refreshCart();
    void tambah();
    void tambahEntry(const SearchEntry& entry);
    void pilihMember();
    void bayar();
    void resetInput();
    void fokusCari();
    bool dialogOpen() const;

    QFrame* m_badge = nullptr;
    QLabel* m_badgeName = nullptr;
    QFrame* m_searchBox = nullptr;
    QLineEdit* m_qty = nullptr;
    QLineEdit* m_search = nullptr;
    CartTableModel* m_cartModel = nullptr;
    QTableView* m_table = nullptr;
    QStackedWidget* m_cartStack = nullptr;
    QLabel* m_totalCaption = nullptr;
    QLabel* m_total = nullptr;
    QPointer<QDialog> m_dialog;
};
