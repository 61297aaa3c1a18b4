/*
 * Keeps the theme colour in a function-local static that starts as kCrimson and that setPrimary
 * overwrites.
 */
#include "core/config/app_color.h"

namespace {
QColor& current() {
    static QColor color = AppColor::kCrimson;
    return color;
}
}  // namespace

QColor AppColor::primary() {
    return current();
}
void AppColor::setPrimary(const QColor& color) {
    current() = color;
}
