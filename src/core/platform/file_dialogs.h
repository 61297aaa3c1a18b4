#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// Native open/save dialogs; an empty answer means the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString getOpenFileName(const QString& title, const QString& filter) = 0;
    virtual QString getSaveFileName(const QString& title, const QString& suggestedName,
                                    const QString& filter) = 0;

    static FileDialogs& instance();
    static void install(std::unique_ptr<FileDialogs> dialogs);
};

// For tests: answers from a queue of preset paths; an empty queue answers "cancelled".
class PresetFileDialogs : public FileDialogs {
public:
    void enqueue(const QString& path) { m_answers << path; }
    QString getOpenFileName(const QString& title, const QString&) override { return next(title); }
    QString getSaveFileName(const QString& title, const QString&, const QString&) override {
        return next(title);
    }
    const QStringList& titles() const { return m_titles; }

private:
    QString next(const QString& title) {
        m_titles << title;
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }
    QStringList m_answers;
    QStringList m_titles;
};
