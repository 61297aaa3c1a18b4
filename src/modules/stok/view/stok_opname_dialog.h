#pragma once

#include <QDialog>
#include <optional>

#include "modules/stok/controller/stok_opname_controller.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QTableView;
class OpnameListModel;

// The stock take, opened from the stock page: start a session (all items, a category or a supplier),
// then quantity, Enter, scan, Enter for each shelf; the counted list with the stock stored when each
// item was counted and the difference, the list of items not counted yet, and the posting. Closing
// keeps the session: it is there again when the dialog opens next, also after a restart.
class StokOpnameDialog : public QDialog {
    Q_OBJECT
public:
    explicit StokOpnameDialog(QWidget* parent = nullptr);

    const std::optional<StokOpnameController::Sesi>& sesi() const { return m_sesi; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildMulai();
    QWidget* _buildSesi();
    void _muat();
    void _isiNilaiLingkup();
    void _mulai();
    void _scan();
    void _catat(const StokOpnameController::Temuan& temuan);
    void _hapusTerpilih();
    void _posting();
    void _batalkanSesi();
    void _segarkan();
    void _tulisJumlah();

    std::optional<StokOpnameController::Sesi> m_sesi;
    QStackedWidget* m_stack;
    QComboBox* m_lingkup;
    QComboBox* m_nilai;
    QLabel* m_judul;
    QLineEdit* m_qty;
    QLineEdit* m_scan;
    QCheckBox* m_ganti;
    QTabWidget* m_tabs;
    QTableView* m_dihitungTable;
    QTableView* m_belumTable;
    OpnameListModel* m_dihitung;
    OpnameListModel* m_belum;
    QCheckBox* m_nolkan;
    QLabel* m_ringkasan;
    // The page follows its own counts after reading them once: a scan never counts the whole shop.
    qint64 m_jumlahDihitung = 0;
    qint64 m_jumlahBelum = 0;
    bool m_belumUsang = true;  // the uncounted list is read again when its tab is shown
};
