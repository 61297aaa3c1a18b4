#pragma once

#include <QList>
#include <optional>

// Positions in a list kept for the whole session, placed by the hash of their key: open addressing with
// linear probing, at most three quarters full, so a miss ends after a few probes. Four bytes a place
// instead of a hash node per row; the keys stay in the list itself and are compared through it.
class TabelPosisi {
public:
    // Empties the table and makes room for n positions.
    void siapkan(qsizetype n) {
        qsizetype capacity = 16;
        while (capacity * 3 < n * 4)
            capacity *= 2;
        m_tempat.fill(kKosong, capacity);
    }

    // Places `posisi` under `hash`. When a position of the same key is there already (sama(kept)),
    // the later one takes its place only if gantiYangLama.
    template <typename Sama>
    void taruh(size_t hash, quint32 posisi, Sama&& sama, bool gantiYangLama) {
        const size_t mask = size_t(m_tempat.size()) - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            quint32& kept = m_tempat[qsizetype(at)];
            if (kept == kKosong || sama(kept)) {
                if (kept == kKosong || gantiYangLama)
                    kept = posisi;
                return;
            }
        }
    }

    // The position under `hash` whose key matches (cocok(position)), if any.
    template <typename Cocok>
    std::optional<quint32> cari(size_t hash, Cocok&& cocok) const {
        if (m_tempat.isEmpty())
            return std::nullopt;
        const size_t mask = size_t(m_tempat.size()) - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const quint32 kept = m_tempat.at(qsizetype(at));
            if (kept == kKosong)
                return std::nullopt;
            if (cocok(kept))
                return kept;
        }
    }

private:
    static constexpr quint32 kKosong = 0xffffffffu;
    QList<quint32> m_tempat;
};
