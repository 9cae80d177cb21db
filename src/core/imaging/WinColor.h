#pragma once

#include <QColor>
#include <QtGlobal>

// Windows colour values as the lab's files and the controls' defaults give
// them: red in the low byte, green in the next, blue in the third. The high
// byte (system-colour and palette flags) is ignored; the colour is opaque.
namespace WinColor {

inline QColor toColor(quint32 value)
{
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

inline quint32 fromColor(const QColor& colour)
{
    return static_cast<quint32>(colour.red()) | (static_cast<quint32>(colour.green()) << 8)
           | (static_cast<quint32>(colour.blue()) << 16);
}

}
