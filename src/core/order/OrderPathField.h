#pragma once

#include <QString>

class ByteReader;
class ByteWriter;

// A path inside the fixed records of orders.data: four S[255] fields
// (1024 bytes) holding the windows-1250 bytes 1-255, 256-510, 511-765 and
// 766-1020 of the path. Longer paths are cut at 1020 bytes.
class OrderPathField {
public:
    static constexpr qint64 Size = 1024;
    static constexpr qint64 MaxLength = 1020;

    static void write(ByteWriter& out, const QString& path);
    static QString read(ByteReader& in);
};
