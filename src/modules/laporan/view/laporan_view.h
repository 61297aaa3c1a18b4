#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <optional>

#include "modules/laporan/controller/riwayat_periode.h"

class LatestRead;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;
class ReturDialog;
class RiwayatTableModel;

// "/laporan": the history of a period (sales, kasbon payments, drawer expenses) on the left with the
// four report buttons, and on the right the selected entry (with reprint, resend and returns) or the
// selected report. Every figure comes from LaporanController.
class LaporanView : public QWidget {
    Q_OBJECT
public:
    explicit LaporanView(QWidget* parent = nullptr);

    // For tests and the chips: the period as the page holds it.
    QString periodLabel() const { return m_periodLabel; }
    QDate tanggalAwal() const { return m_awal; }
    QDate tanggalAkhir() const { return m_akhir; }
    QVariantMap selectedEntry() const { return m_selected; }
    QString selectedReport() const { return m_report; }
    const QList<QVariantMap>& detailLines() const { return m_detail; }
    // True while a long period's history or a period report is read (on the read worker).
    bool sedangMemuat() const;

    // Picking a history row, as a click does.
    void pilihBaris(int row);
    void pilihLaporan(const QString& report);
    void _aturFilterTanggal(const QString& label);
    // The period as the range picker sets it ("Pilih Tanggal").
    void aturRentang(const QDate& awal, const QDate& akhir);
    // The history rows on show.
    int jumlahRiwayat() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildLeft();
    void _loadKasir();
    // The till filter's choices: "Semua Komputer" and every till found in the stored rows.
    void _loadKomputer();
    void _loadDataTransaksi();
    void _terapkanRiwayat(const std::optional<RiwayatPeriode>& list);
    void _terapkanPeriode(const QString& label, const QDate& awal, const QDate& akhir);
    void _loadDetailTransaksi(qint64 idTransaksi);
    void _redraw();
    void _updateReportButtons();

    QWidget* _buildPanelTransaksi();
    QWidget* _buildPanelKasbon(bool pengeluaran);
    QWidget* _buildPanelOmsetLaba(bool laba);
    void _buildRincianOmsetLaba(QVBoxLayout* col, bool laba, const std::optional<QVariantMap>& r);
    QWidget* _buildChips();
    QWidget* _buildPanelStokTipis();
    QWidget* _buildPanelTutupKasir();

    void _cetakStrukLaporan();
    void _kirimWALaporan();
    void _kirimLaporanWABos();
    void _tampilkanPopUpRetur(const QVariantMap& line);

    QString m_periodLabel = QStringLiteral("Hari Ini");
    QDate m_awal;
    QDate m_akhir;
    QString m_kasir = QStringLiteral("Semua Kasir");
    QString m_komputer;  // empty: every till
    QVariantMap m_selected;
    QString m_report;
    QList<QVariantMap> m_detail;
    QVariantMap m_rekap;

    RiwayatTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_empty = nullptr;
    QComboBox* m_kasirBox = nullptr;
    QComboBox* m_komputerBox = nullptr;
    QList<QPushButton*> m_reportButtons;
    QVBoxLayout* m_right = nullptr;
    QPointer<ReturDialog> m_retur;
    // The history of a long period and the period reports are read off the window thread.
    LatestRead* m_bacaRiwayat = nullptr;
    LatestRead* m_bacaLaporan = nullptr;
    QWidget* m_riwayatLoading = nullptr;
};
