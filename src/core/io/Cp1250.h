#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The lab's 8-bit code page (windows-1250). Every text of the lab's files and
// of the language files passes through here.
namespace Cp1250 {
QString decode(QByteArrayView bytes);
// Characters without a windows-1250 byte become the substitute byte 0x1A.
QByteArray encode(const QString& text);
// The first character (a whole code point) of `text` that windows-1250
// cannot hold; empty when every character fits.
QString firstForeignCharacter(const QString& text);
}
