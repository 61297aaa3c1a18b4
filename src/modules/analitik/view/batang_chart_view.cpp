/*
 * Builds a bar chart where each distinct bar colour becomes one bar set of a stacked series: the
 * set carries the values of the bars in that colour and zero for every other bar. The constructor
 * creates the series, a category axis under the bars, a value axis from 0 to Gaya::maks and one
 * text item per bar. After that, _aturLetak runs on every plotAreaChanged signal to turn the width
 * in points into a fraction of the category, refresh width-dependent category texts and move each
 * label above its bar. The accessors report the bars as they were given.
 */
#include "modules/analitik/view/batang_chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QEasingCurve>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QStackedBarSeries>

namespace {

// Qt Charts drops a repeated category; zero-width spaces keep equal texts (two empty hours, the same
// day in two years) apart without showing.
QStringList unik(const QStringList& texts) {
    // Earlier texts in the output are compared against, so the nth copy of a text gets n-1 more
    // zero-width spaces. For example, two empty hours become one space and then two spaces.
    QStringList out;
    for (const QString& t : texts) {
        // An empty category is dropped as well.
        QString u = t.isEmpty() ? QString(QChar(0x200B)) : t;
        while (out.contains(u))
            u += QChar(0x200B);
        out << u;
    }
    return out;
}

}  // namespace

BatangChartView::BatangChartView(const QList<Batang>& batang, const Gaya& gaya, QWidget* parent)
    : QChartView(parent), m_batang(batang), m_gaya(gaya) {
    setRenderHint(QPainter::Antialiasing);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);

    m_series = new QStackedBarSeries;
    // Colours are collected in first-seen order. Bars red, blue, red give two sets: red {v0, 0,
    // v2} and blue {0, v1, 0}. Each bar therefore has a single non-zero segment, and its stack top
    // equals its own value.
    QList<QRgb> warna;
    for (const Batang& b : batang)
        if (!warna.contains(b.warna.rgba()))
            warna << b.warna.rgba();
    for (QRgb w : warna) {
        auto* set = new QBarSet(QString());
        set->setColor(QColor::fromRgba(w));
        set->setBorderColor(Qt::transparent);
        for (const Batang& b : batang)
            set->append(b.warna.rgba() == w ? b.nilai : 0.0);
        m_series->append(set);
    }
    chart->addSeries(m_series);

    auto* x = new QBarCategoryAxis;
    m_sumbuX = x;
    for (const Batang& b : batang)
        m_kategori << (gaya.kategoriMenurutLebar ? QString() : b.kategori);
    x->append(unik(m_kategori));
    x->setGridLineVisible(false);
    x->setLinePen(QPen(gaya.garisSumbu, 1));
    chart->addAxis(x, Qt::AlignBottom);
    m_series->attachAxis(x);

    auto* y = new QCategoryAxis;
    y->setRange(0, gaya.maks);
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    if (!gaya.labelSumbu.isEmpty()) {
        const QStringList texts = unik(gaya.labelSumbu);
        // Labels are spread evenly from 0 to the top. Five labels with maks 100 land at 0, 25, 50,
        // 75 and 100.
        for (int i = 0; i < texts.size(); ++i)
            y->append(texts[i], gaya.maks * i / (texts.size() - 1));
    } else {
        // Grid lines at quarters, no labels.
        for (int i = 0; i <= 4; ++i)
            y->append(QString(i + 1, QChar(0x200B)), gaya.maks * i / 4);
    }
    y->setRange(0, gaya.maks);
    QPen grid(QColor(0xE0, 0xE0, 0xE0), 1);
    if (gaya.gridPutus)
        grid.setDashPattern({5, 5});
    y->setGridLinePen(grid);
    y->setLineVisible(gaya.garisKiri);
    y->setLinePen(QPen(gaya.garisSumbu, 1));
    chart->addAxis(y, Qt::AlignLeft);
    m_series->attachAxis(y);

    for (const Batang& b : batang) {
        // Every bar gets an item, even without a label, so m_labels[i] always belongs to bar i in
        // _aturLetak.
        auto* item = new QGraphicsSimpleTextItem(b.label, chart);
        item->setFont(gaya.fontLabel);
        item->setBrush(gaya.labelBerkotak ? b.warna : gaya.warnaLabel);
        item->setVisible(!b.label.isEmpty());
        if (gaya.labelBerkotak && !b.label.isEmpty()) {
            // The box is in the text's own coordinates with 4 px of padding left and right and 2
            // px above and below. The stacking flag draws it under the text instead of over it.
            auto* box = new QGraphicsRectItem(item->boundingRect().adjusted(-4, -2, 4, 2), item);
            box->setBrush(Qt::white);
            box->setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 0.5));
            box->setFlag(QGraphicsItem::ItemStacksBehindParent);
        }
        m_labels << item;
    }
    setChart(chart);
    // Labels and bar width are first placed when the chart reports its first plot area, not in the
    // constructor.
    connect(chart, &QChart::plotAreaChanged, this, [this] { _aturLetak(); });
}

void BatangChartView::_aturLetak() {
    QChart* c = chart();
    const QRectF area = c->plotArea();
    // Without this return, an empty chart or a zero-width plot area would divide by zero.
    if (m_batang.isEmpty() || area.width() <= 0)
        return;
    const double kategori = area.width() / m_batang.size();
    // Qt wants the bar width as a fraction of the category. A lebar of 35 in a 70 px category
    // gives 0.5, and a category under 35 px is clamped to 1.0, the full category.
    m_series->setBarWidth(std::min(1.0, m_gaya.lebar / kategori));
    if (m_gaya.kategoriMenurutLebar) {
        // Only a change of texts touches the axis: the same texts again would lay it out for nothing.
        const QStringList texts = m_gaya.kategoriMenurutLebar(kategori);
        if (texts != m_kategori) {
            m_kategori = texts;
            m_sumbuX->setCategories(unik(texts));
        }
    }
    for (int i = 0; i < m_batang.size(); ++i) {
        // The point (i, nilai) maps to the top centre of bar i. The label is centred on it
        // horizontally and its bottom edge sits 8 px above.
        const QPointF top = c->mapToPosition(QPointF(i, m_batang[i].nilai), m_series);
        QGraphicsSimpleTextItem* item = m_labels[i];
        const QRectF r = item->boundingRect();
        item->setPos(top.x() - r.width() / 2, top.y() - 8 - r.height());
    }
}

QList<double> BatangChartView::nilai() const {
    QList<double> out;
    for (const Batang& b : m_batang)
        out << b.nilai;
    return out;
}

QStringList BatangChartView::kategori() const {
    return m_kategori;
}

QStringList BatangChartView::labels() const {
    QStringList out;
    for (const Batang& b : m_batang)
        out << b.label;
    return out;
}
