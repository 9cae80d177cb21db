#pragma once

#include <cmath>
#include <cstdint>

// Rounding as the lab's rules define it: to the nearest, halves to the even
// neighbour (the default floating-point rounding mode).
inline std::int64_t roundHalfEven(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value));
}

// Rounds to `decimals` places after the point (negative: to tens, hundreds…),
// halves to even.
inline double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

// The integer half of a difference, rounded toward zero.
inline int halfTowardZero(int difference)
{
    return difference / 2;
}
