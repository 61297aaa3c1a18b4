#pragma once

#include <QChartView>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QBarCategoryAxis;
class QGraphicsSimpleTextItem;
class QStackedBarSeries;

// One bar chart of the analytics page: bars at positions 0, 1, 2 ... with their own colours, a value
// label above each (drawn by the page, since Qt Charts' own labels only print the number), bars of a
// fixed width in points and a value axis from 0 to a given top. Bars of one colour share one bar set
// of a stacked series, so that each bar keeps the full width of its category.
class BatangChartView : public QChartView {
    Q_OBJECT
public:
    struct Batang {
        double nilai = 0;
        QColor warna;
        QString label;     // above the bar; empty for none
        QString kategori;  // under the bar (rich text); empty for none
    };
    struct Gaya {
        int lebar = 35;              // bar width in points
        double maks = 100;           // top of the value axis
        QFont fontLabel;             // value labels
        bool labelBerkotak = false;  // white box with a thin grey border, in the bar's colour
        QColor warnaLabel;           // when not boxed: the labels' colour
        bool gridPutus = false;      // dashed grid lines
        QStringList labelSumbu;      // left axis labels at 0, 1/4, ... of the top; none when empty
        QColor garisSumbu = Qt::gray;
        bool garisKiri = false;
        // When set, the texts under the bars follow the room each bar gets (its category width in
        // pixels), re-asked whenever the chart is resized; Batang::kategori is then unused.
        std::function<QStringList(double lebarKategori)> kategoriMenurutLebar;
    };

    BatangChartView(const QList<Batang>& batang, const Gaya& gaya, QWidget* parent = nullptr);

    // What each bar shows (for tests): its value, its label and the text under it.
    QList<double> nilai() const;
    QStringList labels() const;
    QStringList kategori() const;

private:
    void _aturLetak();

    QList<Batang> m_batang;
    Gaya m_gaya;
    QStackedBarSeries* m_series = nullptr;
    QBarCategoryAxis* m_sumbuX = nullptr;
    QStringList m_kategori;
    QList<QGraphicsSimpleTextItem*> m_labels;
};
