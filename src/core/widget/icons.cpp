/*
 * Renders named SVG resources as pixmaps in one colour. The drawing is painted in full, then a
 * SourceIn fill gives the colour only to the pixels that hold ink. icon() wraps that pixmap at the
 * application's device pixel ratio.
 */
#include "core/widget/icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

QString Icons::path(const QString& name) {
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

QPixmap Icons::pixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio) {
    QSvgRenderer renderer(path(name));
    if (!renderer.isValid())
        return {};
    // The pixmap is sized in device pixels, at least 1. For example, size 24 at ratio 1.5 gives
    // 36×36, and setDevicePixelRatio then makes it paint as 24 logical pixels.
    const int device = qMax(1, qRound(size * devicePixelRatio));
    QPixmap out(device, device);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // The files are drawn in black; the colour replaces it where the drawing has ink.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), colour);
    painter.end();
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

QIcon Icons::icon(const QString& name, const QColor& colour, int size) {
    // Before a QGuiApplication exists qGuiApp is null, so a ratio of 1 is used.
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QIcon icon;
    icon.addPixmap(pixmap(name, colour, size, dpr));
    return icon;
}
