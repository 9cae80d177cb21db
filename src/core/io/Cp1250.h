#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The lab's 8-bit code page (windows-1250). Every text of the lab's files and
// of the language files passes through here.
namespace Cp1250 {
QString decode(QByteArrayView bytes);
QByteArray encode(const QString& text);
}
