#pragma once

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <atomic>

#include "database/database.h"

// Holds every statement of the read worker at a gate until the test lets it through, so that a test
// can act while a read is on its way. The window thread's statements pass freely.
class ReadGate {
public:
    ReadGate() {
        s_arrived = 0;
        s_open = false;
        semaphore().tryAcquire(semaphore().available());
        Database::setStatementHook(&hook);
    }
    ~ReadGate() {
        openAll();
        Database::setStatementHook(nullptr);
    }
    // Lets n statements through.
    void release(int n = 1) { semaphore().release(n); }
    void openAll() {
        s_open = true;
        semaphore().release(1000);
    }
    // Statements that reached the gate so far (passed or waiting).
    int arrived() const { return s_arrived.load(); }

private:
    static QSemaphore& semaphore() {
        static QSemaphore s;
        return s;
    }
    static void hook() {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return;
        ++s_arrived;
        if (!s_open)
            semaphore().acquire();
    }
    static inline std::atomic<int> s_arrived{0};
    static inline std::atomic<bool> s_open{false};
};
