#pragma once

#include <QString>

// Sane bounds of what a cashier or a form may enter. A figure beyond them is a slip of the keyboard
// or a scan in the wrong field, never a real sale, price or pack, and storing it would corrupt every
// total that adds it up.
namespace Batas {

constexpr double kUang = 1'000'000'000'000.0;  // Rp 1.000.000.000.000
constexpr double kJumlah = 1'000'000.0;        // quantities and the contents of a pack or carton

inline QString uangTerlaluBesar(const QString& label) {
    return label + QStringLiteral(" maksimal Rp 1.000.000.000.000!");
}
inline QString jumlahTerlaluBesar(const QString& label) {
    return label + QStringLiteral(" maksimal 1.000.000!");
}

}  // namespace Batas
