#pragma once

#include <QWidget>
#include <optional>

#include "models/barang_model.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

// The stock page: the movement list on the left, the adjustment panel on the right. From the
// keyboard: an action button, the search text and Enter, the quantity and Enter saves.
class StokView : public QWidget {
    Q_OBJECT
public:
    explicit StokView(QWidget* parent = nullptr);
    ~StokView() override;

    QString aksi() const { return m_aksi; }
    const std::optional<BarangModel>& selectedBarang() const { return m_barang; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildRiwayat();
    QWidget* _buildPanel();
    void _pilihAksi(const QString& aksi);
    void _cariBarang();
    void _bukaPilihan(const QString& keyword, const QList<BarangModel>& matches);
    void _pilihBarang(const BarangModel& barang);
    void _kosongkanPencarian();
    void _bukaStokOpname();
    void _simpanStok();
    void _batal();
    void _redraw();
    void _refreshRiwayatState();
    void _keepPlace(int first, int last);
    void _spreadColumns();

    QString m_aksi;
    std::optional<BarangModel> m_barang;
    QString m_satuan;

    QTableView* m_table = nullptr;
    // The first row on screen before rows were put above it, or -1 at the top of the list.
    int m_topBeforeInsert = -1;
    QStackedWidget* m_riwayatStack;
    QStackedWidget* m_panelStack;
    QFrame* m_panel;
    QLabel* m_header;
    QLineEdit* m_search;
    QStackedWidget* m_itemStack;
    QFrame* m_card;
    QLabel* m_nama;
    QLabel* m_kode;
    QLabel* m_stok;
    QLineEdit* m_jumlah;
    QComboBox* m_satuanCombo;
    QComboBox* m_alasanCombo;
    QLineEdit* m_catatan;
    QPushButton* m_simpan;
};
