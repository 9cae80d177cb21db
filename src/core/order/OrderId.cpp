#include "OrderId.h"

#include "codes/CodeAlphabet.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr int MaxRandom1 = 1022;
constexpr qint64 DayCountRange = 32768; // three symbols

}

QString newOrderId(const QDateTime& now, int random1, int random2)
{
    const qint64 days = std::max<qint64>(0, QDate(2004, 1, 1).daysTo(now.date())) % DayCountRange;
    const int seconds = now.time().msecsSinceStartOfDay() / 1000;
    QString id = CodeAlphabet::padded(static_cast<quint64>(days), 3)
        + CodeAlphabet::padded(static_cast<quint64>(seconds), 4)
        + CodeAlphabet::padded(static_cast<quint64>(std::clamp(random1, 0, MaxRandom1)), 2)
        + CodeAlphabet::symbol(std::clamp(random2, 0, CodeAlphabet::Size - 1));
    id.insert(7, QLatin1Char('-'));
    id.insert(3, QLatin1Char('-'));
    return id;
}

// One generator per process, seeded from the clock at its first use, so that
// ids drawn one after another within a second still get new random numbers.
QString newOrderId()
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    static QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch())
                                   ^ static_cast<quint32>(QCoreApplication::applicationPid()));
    const int random1 = static_cast<int>(random.bounded(MaxRandom1 + 1));
    const int random2 = static_cast<int>(random.bounded(CodeAlphabet::Size));
    return newOrderId(QDateTime::currentDateTime(), random1, random2);
}
