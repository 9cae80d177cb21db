#pragma once

#include <QString>

// libburn and libisofs for the whole process, started once on first use.
// Their messages are queued, never printed; libburn's signal handling is
// set so that it never ends the process.
class BurnLibrary {
public:
    // Starts both libraries (once; thread-safe). False with `error` filled
    // when one of them cannot start; later calls give the same answer.
    static bool initialize(QString* error = nullptr);
    // The newest queued libburn message of severity SORRY or worse; the
    // queue is emptied. Empty when there was none.
    static QString takeLastMessage();
    // A termination signal arrived: libburn has cancelled its drive work
    // and ignores further signals; the program must end by itself.
    static bool isAborting();
    // The text of a libisofs result code.
    static QString isoErrorText(int code);
};
