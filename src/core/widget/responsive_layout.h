#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// Shows the compact page below 600 logical pixels of width and the desktop page from 600 up,
// re-deciding on every resize. A page is built afresh each time it is swapped in, so what was typed
// into it is gone while the shared controllers keep their state.
class ResponsiveLayout : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;
    static constexpr int kBreakpoint = 600;

    ResponsiveLayout(Factory mobile, Factory desktop, QWidget* parent = nullptr);

    bool isMobile() const { return m_mobileShown; }
    QWidget* currentPage() const { return m_page; }
    // A wide desktop page must never keep the window from narrowing into the compact page.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void decide(int width);

    Factory m_mobile;
    Factory m_desktop;
    QPointer<QWidget> m_page;
    bool m_mobileShown = false;
};
