/*
 * Draws a three-quarter ring that turns clockwise while the widget is shown. A timer owned by the
 * widget steps the angle and asks for a repaint, paintEvent draws the arc from that angle, and
 * showing or hiding the widget starts or stops the timer.
 */
#include "core/widget/busy_spinner.h"

#include <QPainter>
#include <QTimer>

BusySpinner::BusySpinner(const QColor& color, int size, QWidget* parent)
    : QWidget(parent), m_color(color), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("busySpinner"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each 16 ms tick adds 10 degrees, so a full turn takes 36 ticks, about 0.58 s.
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 10) % 360;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = qMax(2.0, width() / 9.0);
    p.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    // Inset by the pen width so the round caps stay inside the widget. At the default size of 20
    // the pen is max(2, 20/9) = 2.
    const QRectF r = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // Qt counts arcs in sixteenths of a degree, anticlockwise; turn clockwise.
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer->start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer->stop();
}
