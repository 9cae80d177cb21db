#pragma once

// How long the event loop was kept from running: a 5 ms timer notes every
// gap between its ticks beyond its interval. Interface thread.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class LoopGapMeter {
public:
    static constexpr qint64 TickMs = 5;

    LoopGapMeter()
    {
        m_ticker.setInterval(static_cast<int>(TickMs));
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        m_clock.start();
        m_lastTick = 0;
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }

    // Milliseconds since start().
    qint64 elapsed() const { return m_clock.elapsed(); }
    // The longest gap in milliseconds, and when it ended.
    qint64 blockedMax() const { return m_blockedMax; }
    qint64 blockedAt() const { return m_blockedAt; }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        if (now - m_lastTick - TickMs > m_blockedMax) {
            m_blockedMax = now - m_lastTick - TickMs;
            m_blockedAt = now;
        }
        m_lastTick = now;
    }

    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_blockedMax = 0;
    qint64 m_blockedAt = 0;
};
