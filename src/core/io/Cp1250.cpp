#include "io/Cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Cp1250 {

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1250");
    return decoder.decode(bytes);
}

QByteArray encode(const QString& text)
{
    QStringEncoder encoder("windows-1250");
    return encoder.encode(text);
}

}
