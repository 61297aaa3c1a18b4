#pragma once

#include <QString>
#include <QStringView>

// Matches text in memory the way SQLite's LIKE does with its default settings: "%" is any run of
// characters, "_" exactly one, letters compare without case for ASCII only (É and é differ), no escape
// character. Lets a page narrow a list it already holds with the same answer the database would give.
class LikeMatcher {
public:
    explicit LikeMatcher(const QString& pattern);

    // The text must already be folded with foldAscii(); folding once per row, not per keystroke, is
    // what keeps a search over a large list quick.
    bool matchesFolded(QStringView folded) const;
    bool matches(const QString& text) const { return matchesFolded(foldAscii(text)); }

    // A-Z become a-z; every other character stays (the string is shared when nothing changes).
    static QString foldAscii(const QString& text);
    // The same, written into buffer only when a letter changes: a search over a kept list then folds
    // every row again without keeping a folded copy of each, and allocates nothing per row.
    static QStringView foldAscii(const QString& text, QString& buffer);

private:
    bool globMatch(QStringView text) const;

    QString m_pattern;   // folded
    QString m_contains;  // the middle of "%text%" when it holds no wildcard, else empty
    bool m_simple = false;
};
