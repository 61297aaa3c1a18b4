#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>

// An amount of money as a whole Rupiah. Every figure that is stored, summed or compared goes through
// this type, so that what the screen shows ("Rp 7.333") is exactly what a payment is checked against
// and exactly what is written back. A fraction (a weighed line, an older file's stored remainder) is
// rounded once, in fromDouble(), and never travels further.
class Rupiah {
public:
    constexpr Rupiah() = default;

    static constexpr Rupiah whole(qint64 value) { return Rupiah(value); }
    // The one rounding rule: halves away from zero (8.332,5 -> 8.333; -0,5 -> -1). The value is first
    // taken to thousandths, so that a product such as 1,005 x 1.000 that a double holds as
    // 1004,9999... still counts as the half it was typed as. Not a finite number -> 0.
    static Rupiah fromDouble(double value);
    // A value read from a REAL or INTEGER column (or a row map), rounded as above; NULL, invalid or a
    // text that is no number -> 0.
    static Rupiah fromVariant(const QVariant& value);
    // A line's subtotal: price x quantity, rounded by the rule above.
    static Rupiah line(double price, double quantity) { return fromDouble(price * quantity); }

    constexpr qint64 value() const { return m_value; }
    // For the REAL columns: a whole number below 2^53 is exact in a double.
    constexpr double toDouble() const { return static_cast<double>(m_value); }
    constexpr bool isZero() const { return m_value == 0; }
    constexpr bool isNegative() const { return m_value < 0; }

    // "7.333", "-25.000": grouped as every screen shows money.
    QString grouped() const;

    constexpr Rupiah operator-() const { return Rupiah(-m_value); }
    constexpr Rupiah& operator+=(Rupiah other) {
        m_value += other.m_value;
        return *this;
    }
    constexpr Rupiah& operator-=(Rupiah other) {
        m_value -= other.m_value;
        return *this;
    }
    friend constexpr Rupiah operator+(Rupiah a, Rupiah b) { return Rupiah(a.m_value + b.m_value); }
    friend constexpr Rupiah operator-(Rupiah a, Rupiah b) { return Rupiah(a.m_value - b.m_value); }
    friend constexpr Rupiah operator*(Rupiah a, qint64 n) { return Rupiah(a.m_value * n); }
    friend constexpr bool operator==(Rupiah a, Rupiah b) = default;
    friend constexpr auto operator<=>(Rupiah a, Rupiah b) = default;

private:
    constexpr explicit Rupiah(qint64 value) : m_value(value) {}

    qint64 m_value = 0;
};
