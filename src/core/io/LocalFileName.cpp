/*
 * Maps file names between raw bytes and QString without losing bytes that are not UTF-8. decode()
 * copies valid sequences as text and turns each other byte into a lone low surrogate; encode() and
 * hasRawBytes() recognise those units again through isRawByte().
 */
#include "io/LocalFileName.h"

namespace {
constexpr char16_t rawByteBase = 0xDC00;

// Only 0x80 to 0xFF are needed, since a byte below 0x80 is a valid sequence by itself.
bool isRawByte(char16_t unit)
{
    return unit >= rawByteBase + 0x80 && unit <= rawByteBase + 0xFF;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there
// does not start one (overlong forms, surrogates and values above U+10FFFF
// are invalid).
int sequenceLength(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    // low and high bound the second byte, where the lead byte decides what is valid: after 0xE0 it
    // starts at 0xA0 (no overlong forms), after 0xED it ends at 0x9F (no surrogates), after 0xF4
    // at 0x8F (nothing above U+10FFFF).
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (!isContinuation(byte(at + i)))
            return 0;
    }
    return length;
}
}

QString LocalFileName::decode(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = sequenceLength(bytes, at);
        if (length == 0) {
            // Byte 0xFF becomes U+DCFF. Only one byte is consumed, so the next one is tried as a
            // new start.
            name.append(QChar(char16_t(rawByteBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
            continue;
        }
        name.append(QString::fromUtf8(bytes.constData() + at, length));
        at += length;
    }
    return name;
}

QByteArray LocalFileName::encode(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // The low half of a real pair can lie in the same range: U+1F480 is D83D DC80. Such a unit
        // is ordinary text, not a raw byte.
        const bool paired = i > 0 && name[i - 1].isHighSurrogate();
        if (!isRawByte(unit) || paired)
            continue;
        // The text before the raw byte is converted as one run, which keeps surrogate pairs whole.
        bytes.append(QStringView(name).mid(runStart, i - runStart).toUtf8());
        bytes.append(static_cast<char>(unit - rawByteBase));
        runStart = i + 1;
    }
    bytes.append(QStringView(name).mid(runStart).toUtf8());
    return bytes;
}

bool LocalFileName::hasRawBytes(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isRawByte(name[i].unicode()) && !(i > 0 && name[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}
