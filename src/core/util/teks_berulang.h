#pragma once

#include <QSet>
#include <QString>
#include <optional>

// One shared copy of a text that many kept rows repeat (a category, a supplier, a unit, the time of a
// bulk import): a catalogue of a hundred thousand items otherwise holds a hundred thousand copies of
// each. Bounded, so a column of distinct values costs what it did. Per thread: the lists are read on the
// read worker as well as on the window thread.
class TeksBerulang {
public:
    // The kept copy of text when there is one, else text (kept for next time while there is room).
    QString operator()(const QString& text);
    std::optional<QString> operator()(const std::optional<QString>& text) {
        return text ? std::optional<QString>((*this)(*text)) : text;
    }

    // The pool of one column of one kind of row on the calling thread.
    template <typename Baris, int Kolom>
    static TeksBerulang& untuk() {
        thread_local TeksBerulang pool;
        return pool;
    }

private:
    static constexpr qsizetype kMaks = 4096;
    QSet<QString> m_teks;
};
