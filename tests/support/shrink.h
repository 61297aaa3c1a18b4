#pragma once

#include <QElapsedTimer>
#include <QList>
#include <functional>

// Shrinks a failing sequence to a short one that still fails: drops the largest runs it can, then
// smaller ones, down to single steps (the delta-debugging way). Stops early when the time budget is
// spent and returns the shortest failing sequence found by then.
template <typename T>
QList<T> shrinkSequence(QList<T> failing, const std::function<bool(const QList<T>&)>& fails,
                        qint64 budgetMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    for (qsizetype chunk = failing.size() / 2; chunk >= 1; chunk /= 2) {
        qsizetype start = 0;
        while (start < failing.size()) {
            if (timer.elapsed() > budgetMs)
                return failing;
            QList<T> candidate = failing;
            candidate.remove(start, std::min(chunk, failing.size() - start));
            if (!candidate.isEmpty() && fails(candidate))
                failing = candidate;
            else
                start += chunk;
        }
    }
    return failing;
}
