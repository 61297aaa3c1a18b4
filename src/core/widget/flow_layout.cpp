/*
 * Places items left to right and starts a new line when the next item would pass the right edge. A
 * single routine, arrange, both measures the height for a given width (heightForWidth) and
 * positions the items (setGeometry), so the two always agree. Items keep their insertion order and
 * belong to the layout, which deletes any still held when it is destroyed. Empty items, such as
 * hidden widgets, take neither room nor spacing.
 */
#include "core/widget/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // Only the layout items are deleted here, not the widgets they hold.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const {
    // A zero-height rect with apply false only measures; no item is moved.
    return arrange(QRect(0, 0, width, 0), false);
}

// The widest single button: below that nothing can wrap any further.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Everything on one line, as on a wide window.
QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        if (width > 0)
            width += m_hSpacing;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // An item wider than the whole area is narrowed to fit rather than sticking out.
        const int width = qMin(hint.width(), area.width());
        // The line wraps only if something is already on it, so an oversized item still gets a
        // line to itself. For example, with an area 300 wide, items 120 wide and spacing 8, the
        // third item would start at 256 and reach 376, past 300, so it wraps.
        if (x > area.x() && x + width > area.right() + 1) {
            x = area.x();
            y += lineHeight + m_vSpacing;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), QSize(width, hint.height())));
        x += width + m_hSpacing;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // The height used below rect's top, bottom margin included. Two lines of 32 with spacing 8 and
    // no margins give 40 + 32 = 72; with no items, just the two margins.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}
