/*
 * Reads one JSON object of a catalogue source key by key and notes in m_used which keys were asked
 * for. The typed readers go through value(), which marks the key and gives an undefined value for
 * a missing one; each then returns its default or checks the type. A problem goes to fail(), which
 * throws a FormatError carrying the key's path. finish() has to run after all reads, because it
 * rejects any key still unmarked; forEach() does so for each element with a nested reader.
 * number() is the writing counterpart of real().
 */
#include "catalogue/JsonFields.h"

#include "io/Cp1250.h"
#include "io/FormatError.h"
#include "io/RegularFile.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <optional>
#include <limits>

JsonFields::JsonFields(const QJsonObject& object, const QString& where, const QDir& base)
    : m_object(object)
    , m_where(where)
    , m_base(base)
{
}

QString JsonFields::path(const QString& key) const
{
    return m_where.isEmpty() ? key : m_where + QLatin1Char('.') + key;
}

void JsonFields::fail(const QString& key, const QString& problem) const
{
    throw FormatError((path(key) + QStringLiteral(": ") + problem).toStdString());
}

QJsonValue JsonFields::value(const QString& key)
{
    m_used.insert(key);
    return m_object.value(key);
}

bool JsonFields::has(const QString& key) const
{
    // Does not mark the key, so one that is only tested here still fails finish().
    return m_object.contains(key);
}

void JsonFields::ignore(const QString& key)
{
    m_used.insert(key);
}

qint32 JsonFields::int32(const QString& key)
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return 0;
    // A value that is not a number becomes NaN, which differs from its own trunc() and so fails
    // too. 2.0 passes and 2.5 does not. The range is tested on the double, since converting an
    // out-of-range double to an integer is undefined.
    const double number = v.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!v.isDouble() || number != std::trunc(number) || number < std::numeric_limits<qint32>::min()
        || number > std::numeric_limits<qint32>::max())
        fail(key, QStringLiteral("expected a 32-bit integer"));
    return static_cast<qint32>(number);
}

namespace {
bool leavesFolder(const QString& folder, const QString& path)
{
    // For folder /a/b the path /a/c gives "../c" and leaves it, while /a/b/..x gives "..x" and
    // stays; hence the test for "../" and not just for two dots.
    const QString relative = QDir(folder).relativeFilePath(path);
    return relative == QStringLiteral("..") || relative.startsWith(QStringLiteral("../"));
}

// A picture of a catalogue entry; the container holds at most this much.
constexpr qint64 MaxBlobBytes = qint64(256) << 20;

const QString NaNPrefix = QStringLiteral("NaN:");

std::optional<double> specialNumber(const QString& text)
{
    if (text == QStringLiteral("-0"))
        return -0.0;
    if (text == QStringLiteral("Infinity"))
        return std::numeric_limits<double>::infinity();
    if (text == QStringLiteral("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    const quint64 bits = text.mid(NaNPrefix.size()).toULongLong(&ok, 16);
    double nan;
    std::memcpy(&nan, &bits, sizeof nan);
    // The length test demands all 16 digits, and the isnan() test refuses the bits of an ordinary
    // number: "NaN:3ff0000000000000" is 1.0 and gives nullopt.
    if (!text.startsWith(NaNPrefix) || text.size() != NaNPrefix.size() + 16 || !ok || !std::isnan(nan))
        return std::nullopt;
    return nan;
}
}

QJsonValue JsonFields::number(double value)
{
    if (std::isnan(value)) {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        // Zero-padded to 16 digits, because specialNumber() accepts no other length.
        return NaNPrefix + QStringLiteral("%1").arg(bits, 16, 16, QLatin1Char('0'));
    }
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // -0.0 compares equal to 0, so only the sign bit tells them apart.
    if (value == 0 && std::signbit(value))
        return QStringLiteral("-0");
    return value;
}

double JsonFields::real(const QString& key)
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return 0;
    // A text that is none of the special forms falls through to the type check below and fails
    // there.
    if (v.isString()) {
        if (const std::optional<double> special = specialNumber(v.toString()))
            return *special;
    }
    if (!v.isDouble())
        fail(key, QStringLiteral("expected a number"));
    return v.toDouble();
}

bool JsonFields::boolean(const QString& key)
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return false;
    if (!v.isBool())
        fail(key, QStringLiteral("expected true or false"));
    return v.toBool();
}

QString JsonFields::text(const QString& key, qint64 maxBytes)
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return {};
    if (!v.isString())
        fail(key, QStringLiteral("expected a text"));
    const QString result = v.toString();
    const QByteArray encoded = Cp1250::encode(result);
    // A character without a windows-1250 code does not survive the round trip, so comparing the
    // texts finds it. The length limit then applies to the encoded bytes.
    if (Cp1250::decode(encoded) != result)
        fail(key, QStringLiteral("text has characters that windows-1250 cannot hold"));
    if (encoded.size() > maxBytes)
        fail(key, QStringLiteral("text longer than %1 bytes").arg(maxBytes));
    return result;
}

QByteArray JsonFields::blob(const QString& key)
{
    const QString fileKey = key + QStringLiteral("_file");
    // Tested with has() so that neither key is marked before it is known which one is read.
    if (has(key) && has(fileKey))
        fail(key, QStringLiteral("give either %1 or %2").arg(key, fileKey));
    if (has(fileKey)) {
        const QJsonValue v = value(fileKey);
        const QString name = v.toString();
        if (!v.isString() || name.isEmpty() || QDir::isAbsolutePath(name))
            fail(fileKey, QStringLiteral("expected a path relative to the source's folder"));
        // The path as written and the real path, links resolved, must both
        // stay inside the source's real folder.
        if (leavesFolder(m_base.path(), QDir::cleanPath(m_base.absoluteFilePath(name))))
            fail(fileKey, QStringLiteral("path leaves the source's folder"));
        const QString base = QFileInfo(m_base.absolutePath()).canonicalFilePath();
        // canonicalFilePath() is empty for a path that does not exist, so a missing file has to be
        // told apart before the folders are compared.
        const QString full = QFileInfo(m_base.absoluteFilePath(name)).canonicalFilePath();
        if (full.isEmpty())
            fail(fileKey, QStringLiteral("cannot read %1: no such file").arg(name));
        if (base.isEmpty() || leavesFolder(base, full))
            fail(fileKey, QStringLiteral("path leaves the source's folder"));
        QString reason;
        const std::optional<QByteArray> bytes = RegularFile::read(full, MaxBlobBytes, &reason);
        if (!bytes)
            fail(fileKey, QStringLiteral("cannot read %1: %2").arg(name, reason));
        return *bytes;
    }
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return {};
    if (!v.isString())
        fail(key, QStringLiteral("expected base64 text"));
    // With this option a stray character is an error; by default Qt would skip it and return other
    // bytes.
    const auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        fail(key, QStringLiteral("invalid base64"));
    return decoded.decoded;
}

QJsonArray JsonFields::array(const QString& key)
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return {};
    if (!v.isArray())
        fail(key, QStringLiteral("expected a list"));
    return v.toArray();
}

void JsonFields::forEach(const QString& key, const std::function<void(JsonFields&)>& read)
{
    const QJsonArray items = array(key);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Element 2 of "photo_sizes" gets the path "photo_sizes[2]", so a bad "name" in it is
        // reported as "photo_sizes[2].name".
        const QString where = path(key) + QStringLiteral("[%1]").arg(i);
        if (!items[i].isObject())
            throw FormatError((where + QStringLiteral(": expected an object")).toStdString());
        JsonFields fields(items[i].toObject(), where, m_base);
        read(fields);
        // Runs only after the callback has asked for all its keys; otherwise known keys would be
        // refused as unknown.
        fields.finish();
    }
}

void JsonFields::finish() const
{
    for (auto it = m_object.begin(); it != m_object.end(); ++it)
        if (!m_used.contains(it.key()))
            fail(it.key(), QStringLiteral("unknown key"));
}
