#pragma once

#include <QString>
#include <QVariant>

// One named key of a IniSection. `defaultValue` and `loadDefault` are
// declared metadata: the XML form stores and reloads them, reads never
// consult them. `value` stays unset (an invalid QVariant) until the key is
// loaded or written.
class IniKey {
public:
    explicit IniKey(const QString& name);

    const QString& name() const { return m_name; }
    const QVariant& value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }
    const QVariant& defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QVariant& value) { m_defaultValue = value; }
    bool loadDefault() const { return m_loadDefault; }
    void setLoadDefault(bool loadDefault) { m_loadDefault = loadDefault; }

private:
    QString m_name;
    QVariant m_defaultValue;
    QVariant m_value;
    bool m_loadDefault = false;
};
