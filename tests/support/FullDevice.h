#pragma once

#include <QIODevice>

// A write-only device that takes `capacity` bytes and then refuses every
// write the way a full disk does; what it took is kept in data().
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    const QByteArray& data() const { return m_data; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_data.size() + size > m_capacity) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_data.append(data, size);
        return size;
    }

private:
    qint64 m_capacity;
    QByteArray m_data;
};
