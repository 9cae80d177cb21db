#pragma once

#include <QFlags>

// A set of rounded corners of a control's shape. The values are the bits of
// the stored corner sets: 1 top left, 2 top right, 4 bottom right, 8 bottom left.
enum class OxCorner {
    TopLeft = 1,
    TopRight = 2,
    BottomRight = 4,
    BottomLeft = 8,
};
Q_DECLARE_FLAGS(OxCorners, OxCorner)
Q_DECLARE_OPERATORS_FOR_FLAGS(OxCorners)

inline constexpr OxCorners OxAllCorners = OxCorners(OxCorner::TopLeft) | OxCorner::TopRight
                                          | OxCorner::BottomRight | OxCorner::BottomLeft;
