/*
 * Shows one transient message label per top-level window and reuses it across calls. show finds or
 * creates a direct child named "notice" together with its placer and single-shot hide timer,
 * restyles it by kind, sizes and places it, then restarts the timer. current returns that label
 * only while it is visible.
 */
#include "core/widget/notice.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// show and current both look the label up by this name, among the window's direct children only.
const char* const kNoticeName = "notice";

// Keeps the notice at the bottom centre when the window is resized.
class NoticePlacer : public QObject {
public:
    // The placer is parented to the label, so it is deleted with it, and it watches the window
    // rather than the label.
    NoticePlacer(QLabel* label, QWidget* window) : QObject(label), m_label(label) {
        setObjectName(QStringLiteral("noticePlacer"));
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            place(static_cast<QWidget*>(watched));
        // Returning false lets the window handle its own resize as usual.
        return false;
    }
    void place(QWidget* window) {
        // A word-wrapping label's size hint is a guess that wraps short texts into several lines and
        // then clips them. The notice is as wide as its longest line needs, up to the window, and as
        // tall as its text then is.
        m_label->ensurePolished();
        const QMargins margins = m_label->contentsMargins();
        const int frame =
            margins.left() + margins.right() + 2 * m_label->margin() + 2 * m_label->frameWidth();
        int textWidth = 0;
        for (const QString& line : m_label->text().split(QLatin1Char('\n')))
            textWidth = qMax(textWidth, m_label->fontMetrics().horizontalAdvance(line));
        // Example: a text 300 wide with a frame of 40 in a window 1000 wide gives min(342, 960) =
        // 342. In a window 300 wide the width is 260 and the text wraps. The width is never below
        // 120.
        const int width = qMax(qMin(textWidth + frame + 2, window->width() - 40), 120);
        m_label->setFixedWidth(width);
        m_label->setFixedHeight(m_label->heightForWidth(width));
        m_label->move((window->width() - width) / 2, window->height() - m_label->height() - 24);
    }

private:
    QLabel* m_label;
};

}  // namespace

namespace Notice {

void show(QWidget* context, const QString& text, Kind kind, int durationMs) {
    if (!context)
        return;
    QWidget* window = context->window();
    auto* label = window->findChild<QLabel*>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(window);
        label->setObjectName(QLatin1String(kNoticeName));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        new NoticePlacer(label, window);
        auto* timer = new QTimer(label);
        timer->setObjectName(QStringLiteral("noticeTimer"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, label, &QLabel::hide);
    }
    const QString background = kind == Kind::Error     ? QStringLiteral("#C62828")
                               : kind == Kind::Success ? QStringLiteral("#2E7D32")
                                                       : QStringLiteral("#323232");
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 6px;"
                                        " padding: 12px 18px; font-size: 14px; }")
                             .arg(background));
    label->setProperty("kind", static_cast<int>(kind));
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label->setText(text);
    // The placer is found by its object name, and placing before show means the label appears
    // already at its final size and position.
    static_cast<NoticePlacer*>(label->findChild<QObject*>(QStringLiteral("noticePlacer")))->place(window);
    label->show();
    label->raise();
    auto* timer = label->findChild<QTimer*>(QStringLiteral("noticeTimer"));
    // Restarting the single-shot timer makes the full duration count from this call, even when an
    // earlier notice was still showing.
    timer->start(durationMs);
}

QLabel* current(QWidget* context) {
    if (!context)
        return nullptr;
    auto* label =
        context->window()->findChild<QLabel*>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly);
    return label && label->isVisible() ? label : nullptr;
}

}  // namespace Notice
