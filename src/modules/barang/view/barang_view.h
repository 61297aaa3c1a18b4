#pragma once

#include <QHash>
#include <QWidget>
#include <optional>

#include "models/barang_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class BarangForm;
class BarangTableModel;
class RiwayatHargaTableModel;

// "/barang": the item master. The searchable list on the left, the selected item's detail panel on the
// right (Empty, Viewing, Changing, Adding), and from there the stock card.
class BarangView : public QWidget {
    Q_OBJECT
public:
    explicit BarangView(QWidget* parent = nullptr);

protected:
private:
    void _onSearch(const QString& text);
    void _refreshList();
    void _refreshSuppliers();
    void _pilihBarang(int row);
    void _tambahBaru();
    void _ubah();
    void _batal();
    void _simpan();
    void _hapus();
    void _kartuStok();
    void _labelHarga();

    void _isiForm(const BarangForm& form);
    BarangForm _bacaForm() const;
    void _applyState();

    QWidget* _buildList();
    QWidget* _buildDetail();

    std::optional<BarangModel> m_selected;
    bool m_editing = false;
    bool m_new = false;

    QLineEdit* m_search;
    QLabel* m_total;
    QTableView* m_table;
    BarangTableModel* m_model;

    QStackedWidget* m_panel;
    QHash<QString, QLineEdit*> m_fields;  // by column
    QComboBox* m_supplier;
    QCheckBox* m_poin;
    RiwayatHargaTableModel* m_riwayatHarga;
    QWidget* m_viewButtons;
    QWidget* m_editButtons;
};
