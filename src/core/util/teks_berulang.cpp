/*
 * Hands back the pooled copy of a repeated text, adding new texts until the pool holds kMaks of
 * them.
 */
#include "core/util/teks_berulang.h"

QString TeksBerulang::operator()(const QString& text) {
    if (text.isEmpty())
        return text;
    const auto it = m_teks.constFind(text);
    if (it != m_teks.cend())
        return *it;
    if (m_teks.size() < kMaks)
        m_teks.insert(text);
    return text;
}
