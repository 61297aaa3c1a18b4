#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <optional>

class LatestRead;
class QLabel;
class QPushButton;
class QVBoxLayout;

// "/analitik": five views of the shop's data for a period (revenue per day, best items, busy hours,
// best members, kasbon ageing) with the filter panel at the right. Reads only; every row comes from
// LaporanController and every figure a rule decides from AnalitikChart.
class AnalitikView : public QWidget {
    Q_OBJECT
public:
    explicit AnalitikView(QWidget* parent = nullptr);
    ~AnalitikView() override;

    // The screen state, for tests.
    QString chart() const { return m_chart; }
    QString periodLabel() const { return m_periodLabel; }
    QDate tanggalAwal() const { return m_awal; }
    QDate tanggalAkhir() const { return m_akhir; }
    QString tahun() const { return m_tahun; }
    // True while the shown view's query runs (on the read worker).
    bool sedangMemuat() const { return m_memuat; }

    void pilihChart(const QString& name);
    void _aturFilterTanggal(const QString& label);

private:
    QWidget* _buildFilterPanel();
    QWidget* _buildChips();
    QWidget* _buildDropdownTahun();
    QWidget* _buildRadioSortBarang();
    QWidget* _buildRadioSortMember();
    void _redraw();
    void _tampilkanView(const std::optional<QList<QVariantMap>>& rows);

    QWidget* _buildChartTrenOmset(const QList<QVariantMap>& rows);
    QWidget* _buildChartTopBarang(const QList<QVariantMap>& rows);
    QWidget* _buildChartJamSibuk(const QList<QVariantMap>& rows);
    QWidget* _buildLeaderboardMember(const QList<QVariantMap>& rows);
    QWidget* _buildLeaderboardKasbon(const QList<QVariantMap>& rows);

    QString m_chart = QStringLiteral("Tren Omset");
    QString m_periodLabel = QStringLiteral("Bulan Ini");
    QDate m_awal;
    QDate m_akhir;
    QString m_tahun;
    QString m_urutMember = QStringLiteral("nominal");
    QString m_urutBarang = QStringLiteral("qty");
    bool m_memuat = false;
    LatestRead* m_baca = nullptr;
    // The view last drawn from a successful read; a failed read leaves it on screen.
    QPointer<QWidget> m_shown;
    QPointer<QWidget> m_loading;

    QList<QPushButton*> m_chartButtons;
    QLabel* m_judul = nullptr;
    QLabel* m_filterLabel = nullptr;
    QVBoxLayout* m_viewBox = nullptr;
    QVBoxLayout* m_filterBox = nullptr;
};
