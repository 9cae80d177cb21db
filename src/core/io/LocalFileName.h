#pragma once

#include <QByteArray>
#include <QString>

// File names as the kernel stores them: any bytes but '/' and NUL. Qt turns
// names into UTF-8 and loses the bytes that are not UTF-8, so a file called
// "\xff.jpg" could not be opened through QFile at all. These names keep every
// byte: each byte of an invalid UTF-8 sequence becomes the lone surrogate
// U+DC80..U+DCFF, and encode() turns it back into that byte, so
// encode(decode(bytes)) == bytes for every byte string. Names that are valid
// UTF-8 are the plain Qt strings. Any thread.
class LocalFileName {
public:
    static QString decode(const QByteArray& bytes);
    static QByteArray encode(const QString& name);
    // True when `name` holds a byte that is not UTF-8; Qt's file classes
    // cannot reach such a name.
    static bool hasRawBytes(const QString& name);
};
