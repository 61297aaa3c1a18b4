#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "modules/kasir/controller/barang_search_index.h"
#include "modules/kasir/view/pembayaran_dialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTableView;
class QVBoxLayout;
class CartTableModel;
class LatestRead;

// "/kasir": the desktop sales page, driven from the keyboard: quantity, Enter, a scanned code, Enter;
// F4 picks the member, End opens the payment. The cart and the member live in KasirController, so
// they outlast the page; the fields belong to the page.
class KasirView : public QWidget {
    Q_OBJECT
public:
    explicit KasirView(QWidget* parent = nullptr);
    ~KasirView() override;

    // True while the catalogue, its search index and the members are read for the first time (the
    // page is already usable; scans and F4 made meanwhile wait for them).
    bool memuatKatalog() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildTopRow();
    QWidget* _buildCart();
    QWidget* _buildBottomRow();
    void _rebuildShortcutPanel();
    void _refreshCart();

    void _onQtyEnter();
    void _onSearchEnter();
    // Resolves the typed text: the single entry, or nothing after a notice or the item popup.
    std::optional<SearchEntry> _findBarang(const QString& text);
    void _tambahKeKeranjang(const SearchEntry& entry);
    void _bukaMemberPicker();
    void _hapusMember();
    void _batal();
    void _tampilkanPopUpPembayaran();
    void _menuShift();
    void _prosesTransaksi(PembayaranDialog* dialog, const PembayaranDialog::Pilihan& pilihan);
    void _focusQty(int delayMs = 10);
    void _resetInput();
    bool _dialogOpen() const;
    void _muatKatalog(bool barang, bool member);
    void _prosesTertunda();

    // A scan or a typed code that came while the catalogue was still on its way, with the quantity
    // it was entered with; resolved in order as soon as the catalogue is there.
    struct Tertunda {
        QString text;
        QString qty;
        bool dariJumlah;  // landed in the quantity field (a scanner after a line)
    };
    QList<Tertunda> m_tertunda;
    bool m_pickerTertunda = false;
    LatestRead* m_bacaKatalog;
    QLabel* m_katalogMemuat;

    QLineEdit* m_qty;
    QLineEdit* m_search;
    QPlainTextEdit* m_note;
    CartTableModel* m_cartModel;
    QTableView* m_table;
    QStackedWidget* m_cartStack;
    QWidget* m_shortcutPanel;
    QVBoxLayout* m_shortcutLayout;
    QLabel* m_grandTotal;
    QLabel* m_totalItem;
    QLabel* m_totalQty;
    QPointer<QDialog> m_dialog;
    bool m_shown = false;
};
