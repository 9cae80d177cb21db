#include "platform/TerminationSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read by the notifier.
int g_pair[2] = { -1, -1 };
// Set by the handler itself, so that it holds even before the notifier ran.
volatile std::sig_atomic_t g_endRequested = 0;

void onSignal(int)
{
    g_endRequested = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
}

bool setHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(signal, &action, nullptr) == 0;
}

}

TerminationSignal::TerminationSignal(QObject* parent)
    : QObject(parent)
{
    // One per process: the handler has a single socket pair to write to.
    if (g_pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0)
        return;
    m_ownsPair = true;
    if (!setHandler(SIGTERM, onSignal) || !setHandler(SIGINT, onSignal)) {
        setHandler(SIGTERM, SIG_DFL);
        setHandler(SIGINT, SIG_DFL);
        return;
    }
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::received);
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { m_mainLoopEnded = true; });
}

TerminationSignal::~TerminationSignal()
{
    if (!m_ownsPair)
        return;
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    delete m_notifier;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
    g_endRequested = 0;
}

bool TerminationSignal::endRequested()
{
    return g_endRequested != 0;
}

void TerminationSignal::received()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(g_pair[1], &byte, 1);
    m_requested = true;
    // Inside the main loop, quit() ends it through the windows' normal close.
    // Once it has returned the program is on its end path, where quit() does
    // nothing: exit() ends the loop that waits there (a dialog shown by a
    // destructor) and keeps later ones from waiting.
    if (m_mainLoopEnded)
        QCoreApplication::exit(0);
    else
        QCoreApplication::quit();
}
