/*
 * Holds exactly one page, built by one of two factories, and swaps it when the width crosses the
 * breakpoint. The desktop page is built first and is replaced on the first resize if the width is
 * narrow.
 */
#include "core/widget/responsive_layout.h"

#include <QResizeEvent>
#include <QVBoxLayout>

ResponsiveLayout::ResponsiveLayout(Factory mobile, Factory desktop, QWidget* parent)
    : QWidget(parent), m_mobile(std::move(mobile)), m_desktop(std::move(desktop)) {
    setObjectName(QStringLiteral("responsiveLayout"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_page = m_desktop();
    layout->addWidget(m_page);
}

void ResponsiveLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    decide(event->size().width());
}

void ResponsiveLayout::decide(int width) {
    const bool mobile = width < kBreakpoint;
    // A resize on the same side of the breakpoint keeps the current page, while a page deleted
    // elsewhere (a null QPointer) forces a rebuild.
    if (mobile == m_mobileShown && m_page)
        return;
    m_mobileShown = mobile;
    QWidget* next = mobile ? m_mobile() : m_desktop();
    if (m_page) {
        layout()->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = next;
    layout()->addWidget(m_page);
    m_page->show();
}
