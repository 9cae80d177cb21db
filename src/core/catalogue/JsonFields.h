#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <functional>
#include <initializer_list>
#include <variant>

// One field of a catalogue record in its JSON form: the snake_case key and
// the member it maps to. Texts are ShortStrings (at most 255 windows-1250
// bytes).
template <typename T>
struct JsonField {
    const char* key;
    std::variant<qint32 T::*, double T::*, QString T::*, bool T::*> member;
};

// Reads one JSON object of a catalogue source (lumora-lab's build side).
// Missing keys give 0, "", false or an empty list; a value of the wrong type,
// a number outside Int32, a text windows-1250 cannot hold or that is too long,
// and any key no reader asked for throw FormatError naming the key's path
// (for example "photo_sizes[2].name").
class JsonFields {
public:
    JsonFields(const QJsonObject& object, const QString& where, const QDir& base);

    qint32 int32(const QString& key);
    double real(const QString& key);
    bool boolean(const QString& key);
    // The text, checked to fit `maxBytes` bytes of windows-1250.
    QString text(const QString& key, qint64 maxBytes = 255);
    // Bytes given as base64 in `key`, or read from the file named by
    // `key` + "_file": a path relative to the source's folder that must stay
    // inside it.
    QByteArray blob(const QString& key);
    bool has(const QString& key) const;
    // Marks a key as known without reading it.
    void ignore(const QString& key);
    // Calls `read` with the fields of every element of the array `key`.
    void forEach(const QString& key, const std::function<void(JsonFields&)>& read);
    QJsonArray array(const QString& key);
    // Throws when the object holds a key that was never asked for.
    void finish() const;
    [[noreturn]] void fail(const QString& key, const QString& problem) const;

    template <typename T>
    void read(T& item, std::initializer_list<JsonField<T>> table)
    {
        for (const JsonField<T>& field : table) {
            const QString key = QString::fromLatin1(field.key);
            std::visit([&](auto member) { assign(item.*member, key); }, field.member);
        }
    }

    template <typename T>
    static void write(QJsonObject& json, const T& item, std::initializer_list<JsonField<T>> table)
    {
        for (const JsonField<T>& field : table)
            std::visit([&](auto member) { json.insert(QString::fromLatin1(field.key), toJson(item.*member)); },
                       field.member);
    }

    // A Double as JSON: a number when JSON can carry it exactly, else the
    // text "-0", "Infinity", "-Infinity" or "NaN:" and the 16 hexadecimal
    // digits of its bits, which real() reads back to the same bits.
    static QJsonValue number(double value);

private:
    static QJsonValue toJson(double value) { return number(value); }
    template <typename V>
    static QJsonValue toJson(const V& value) { return QJsonValue(value); }
    void assign(qint32& value, const QString& key) { value = int32(key); }
    void assign(double& value, const QString& key) { value = real(key); }
    void assign(QString& value, const QString& key) { value = text(key); }
    void assign(bool& value, const QString& key) { value = boolean(key); }
    QJsonValue value(const QString& key);
    QString path(const QString& key) const;

    QJsonObject m_object;
    QString m_where;
    QDir m_base;
    QSet<QString> m_used;
};
