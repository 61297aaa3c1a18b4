#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "database/read_worker.h"

// The reads behind one part of a screen, run on the ReadWorker where only the newest counts: starting
// a read drops the one before it (skipped when still queued, interrupted when running), and the answer
// of a dropped read never reaches its `then`, however late it comes. A child of the widget it serves,
// so a page that closes drops its read with it.
//
// T is the controller's answer (a std::optional); a read that ends without one (its connection closed
// under it) hands `then` a default T, which the screen shows as a failed read.
class LatestRead : public QObject {
    Q_OBJECT
public:
    explicit LatestRead(QObject* parent = nullptr) : QObject(parent) {}
    ~LatestRead() override { cancel(); }

    template <typename T>
    void start(std::function<T()> work, std::function<void(const T&)> then) {
        cancel();
        auto job = std::make_shared<ReadWorker::Job>();
        m_job = job;
        auto* watcher = new QFutureWatcher<T>(this);
        m_watcher = watcher;
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, job, then = std::move(then)] {
            watcher->deleteLater();
            if (job != m_job)
                return;
            m_job.reset();
            const QFuture<T> future = watcher->future();
            then(future.resultCount() > 0 ? future.result() : T{});
        });
        watcher->setFuture(ReadWorker::instance().run<T>(job, std::move(work)));
    }

    // Drops the pending read, if any; its answer is never delivered.
    void cancel() {
        if (!m_job)
            return;
        ReadWorker::instance().drop(m_job);
        m_job.reset();
        if (m_watcher) {
            m_watcher->disconnect(this);
            m_watcher->deleteLater();
        }
    }

    // A read is on its way.
    bool busy() const { return m_job != nullptr; }

private:
    std::shared_ptr<ReadWorker::Job> m_job;
    QPointer<QFutureWatcherBase> m_watcher;
};
