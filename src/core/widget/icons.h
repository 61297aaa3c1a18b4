#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's signs, drawn from the SVG files in its resources in any colour: a font's emoji is
// missing on many shop computers and shows as an empty box.
namespace Icons {
// The resource path of a sign by name ("cart" is ":/icons/cart.svg").
QString path(const QString& name);
// The sign drawn in one colour on a transparent square of size logical pixels; a null pixmap when
// the name has no file.
QPixmap pixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio = 1.0);
QIcon icon(const QString& name, const QColor& colour, int size = 24);
}  // namespace Icons
