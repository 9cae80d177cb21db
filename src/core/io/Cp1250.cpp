/*
 * Converts text to and from windows-1250, with a new converter for each call, so no state carries
 * over between calls.
 */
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

QString firstForeignCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // A character that does not fit comes back from the round trip as something else.
        if (decode(encode(character)) != character)
            return character;
        // Steps over the low half of a surrogate pair.
        i += length - 1;
    }
    return {};
}

}
