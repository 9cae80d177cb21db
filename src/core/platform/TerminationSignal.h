#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a quit of the event loop, so a program that
// is asked to end (log-out, `kill`, Ctrl+C) leaves through its normal path:
// the windows are destroyed and the settings saved. A signal on that end
// path (after the main loop has returned) ends whatever loop waits there.
// The signal handler only writes one byte to a socket pair; the quit happens
// on the thread that created this object, which must run the event loop.
class TerminationSignal : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    // Restores the default handling of both signals.
    ~TerminationSignal() override;

    // False when the socket pair or the handlers could not be set up; the
    // signals then keep their default effect.
    bool isInstalled() const { return m_notifier != nullptr; }
    // A signal has arrived. One that arrives before the event loop runs
    // (while events are processed during start-up) cannot quit it: the
    // caller checks this before entering the loop.
    bool requested() const { return m_requested; }
    // A signal has arrived while the installed object lives: the process is
    // being ended from outside. Code on the end path (after the event loop
    // has returned, e.g. in destructors) checks this before it asks the user
    // anything, since nobody may be there to answer.
    static bool endRequested();

private:
    void received();

    bool m_ownsPair = false;
    bool m_requested = false;
    bool m_mainLoopEnded = false;
    QSocketNotifier* m_notifier = nullptr;
};
