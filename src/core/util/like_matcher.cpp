/*
 * Matches text against a LIKE pattern, with only the ASCII letters A-Z folded to lowercase on both
 * sides. "%" matches any run of characters and "_" matches one character, with a surrogate pair
 * counted as one. The constructor folds the pattern once and, for the form %text% with no other
 * wildcard, switches to a plain substring search; every other pattern goes through globMatch.
 * matchesFolded expects text already folded by one of the foldAscii overloads.
 */
#include "core/util/like_matcher.h"

namespace {

// One character as SQLite counts it: a surrogate pair is one.
qsizetype charLength(QStringView s, qsizetype at) {
    // A high surrogate at the end of the text, or one not followed by a low surrogate, counts as
    // one unit.
    return (s.at(at).isHighSurrogate() && at + 1 < s.size() && s.at(at + 1).isLowSurrogate()) ? 2 : 1;
}

}  // namespace

LikeMatcher::LikeMatcher(const QString& pattern) : m_pattern(foldAscii(pattern)) {
    const QStringView p(m_pattern);
    // "%%" leaves an empty middle, and since every text contains the empty string, it matches
    // everything.
    if (p.size() >= 2 && p.front() == QLatin1Char('%') && p.back() == QLatin1Char('%')) {
        const QStringView middle = p.mid(1, p.size() - 2);
        if (!middle.contains(QLatin1Char('%')) && !middle.contains(QLatin1Char('_'))) {
            m_contains = middle.toString();
            m_simple = true;
        }
    }
}

QString LikeMatcher::foldAscii(const QString& text) {
    qsizetype first = -1;
    // When the text has no uppercase ASCII letter it is returned as it is; only texts that need
    // folding are rebuilt, starting from the first such letter.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'A' && c <= u'Z') {
            first = i;
            break;
        }
    }
    if (first < 0)
        return text;
    QString folded = text;
    QChar* data = folded.data();
    for (qsizetype i = first; i < folded.size(); ++i) {
        const char16_t c = data[i].unicode();
        if (c >= u'A' && c <= u'Z')
            data[i] = QChar(char16_t(c + (u'a' - u'A')));
    }
    return folded;
}

// Folds into the caller's buffer and returns a view of it, or returns a view of the input itself
// when nothing needs folding; the view stays valid only while both the text and the buffer are
// unchanged.
QStringView LikeMatcher::foldAscii(const QString& text, QString& buffer) {
    qsizetype first = 0;
    while (first < text.size() && !(text.at(first) >= QLatin1Char('A') && text.at(first) <= QLatin1Char('Z')))
        ++first;
    if (first == text.size())
        return text;
    buffer.resize(text.size());
    QChar* data = buffer.data();
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = from[i].unicode();
        data[i] = c >= u'A' && c <= u'Z' ? QChar(char16_t(c + (u'a' - u'A'))) : from[i];
    }
    return buffer;
}

bool LikeMatcher::matchesFolded(QStringView folded) const {
    if (m_simple)
        return folded.contains(m_contains);
    return globMatch(folded);
}

// The classic wildcard walk: on a mismatch go back to the last "%" and let it swallow one more character.
bool LikeMatcher::globMatch(QStringView text) const {
    const QStringView p(m_pattern);
    qsizetype ti = 0, pi = 0;
    qsizetype starP = -1, starT = 0;
    while (ti < text.size()) {
        if (pi < p.size() && p.at(pi) == QLatin1Char('%')) {
            // Records where the "%" is and where in the text it began matching an empty run, so
            // that backtracking can widen that run.
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && p.at(pi) == QLatin1Char('_')) {
            ++pi;
            // "_" consumes a whole surrogate pair, so "a_b" matches a, one emoji, b.
            ti += charLength(text, ti);
        } else if (pi < p.size() && p.at(pi) == text.at(ti)) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            starT += charLength(text, starT);
            ti = starT;
        } else {
            return false;
        }
    }
    // Trailing "%" characters match the empty rest of the text, so "abc%" matches "abc".
    while (pi < p.size() && p.at(pi) == QLatin1Char('%'))
        ++pi;
    return pi == p.size();
}
