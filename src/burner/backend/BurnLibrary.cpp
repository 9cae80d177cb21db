/*
 * Starts libburn and then libisofs for the process and gives access to their messages and abort
 * state. The outcome of the start is kept in one shared string, where empty means success. A
 * failed start is therefore remembered and not tried again.
 */
#include "backend/BurnLibrary.h"
#include "backend/BurnHeaders.h"

#include <mutex>

namespace {
QString startError;

void start()
{
    if (!burn::burn_initialize()) {
        startError = QStringLiteral("libburn cannot be started");
        return;
    }
    // Writable arrays, because the C interface takes plain char pointers.
    char queueAll[] = "SORRY";
    char printNone[] = "NEVER";
    char prefix[] = "vexoburner: ";
    burn::burn_msgs_set_severities(queueAll, printNone, prefix);
    // 0x30: no handler of libburn's own ends the process on a signal.
    char handle[] = "vexoburner : ";
    burn::burn_set_signal_handling(handle, nullptr, 0x30);

    const int result = iso_init();
    if (result < 0) {
        startError = QStringLiteral("libisofs cannot be started: ") + BurnLibrary::isoErrorText(result);
        return;
    }
    char isoQueue[] = "SORRY";
    char isoPrint[] = "NEVER";
    char isoPrefix[] = "vexoburner: ";
    iso_set_msgs_severities(isoQueue, isoPrint, isoPrefix);
}
}

bool BurnLibrary::initialize(QString* error)
{
    static std::once_flag once;
    // Callers that arrive during the start wait here until it is over, so startError is complete
    // when it is read.
    std::call_once(once, start);
    if (error)
        *error = startError;
    return startError.isEmpty();
}

QString BurnLibrary::takeLastMessage()
{
    QString last;
    char severity[80];
    char text[BURN_MSGS_MESSAGE_LEN];
    int code = 0;
    int osErrno = 0;
    char minimum[] = "SORRY";
    // 0 means the queue is empty and a negative result is an error; both end the loop.
    while (burn::burn_msgs_obtain(minimum, &code, text, &osErrno, severity) > 0)
        last = QString::fromLocal8Bit(text).trimmed();
    return last;
}

bool BurnLibrary::isAborting()
{
    return burn::burn_is_aborting(0) != 0;
}

QString BurnLibrary::isoErrorText(int code)
{
    const char* text = iso_error_to_msg(code);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("libisofs error %1").arg(code);
}
