#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent>
#include <functional>

// Slow pure work (key derivation) goes to the thread pool; its answer comes back on the thread of
// context, where the database connection lives. The watcher is a child of context, so a page that
// closes first takes the pending answer with it and then is never called.
namespace Background {

template <typename T>
void run(QObject* context, std::function<T()> work, std::function<void(const T&)> then) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, then = std::move(then)] {
        const T result = watcher->result();
        watcher->deleteLater();
        then(result);
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

}  // namespace Background
