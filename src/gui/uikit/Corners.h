#pragma once

#include <QFlags>

// A set of rounded corners of a control's shape. The values are the bits of
// the stored corner sets: 1 top left, 2 top right, 4 bottom right, 8 bottom left.
enum class Corner {
    TopLeft = 1,
    TopRight = 2,
    BottomRight = 4,
    BottomLeft = 8,
};
Q_DECLARE_FLAGS(Corners, Corner)
Q_DECLARE_OPERATORS_FOR_FLAGS(Corners)

inline constexpr Corners AllCorners = Corners(Corner::TopLeft) | Corner::TopRight
                                          | Corner::BottomRight | Corner::BottomLeft;
