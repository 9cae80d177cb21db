#pragma once

#include <QString>
#include <QtGlobal>

// How a write, an erase or an image export ended.
struct RecorderResult {
    enum class Outcome {
        Success,
        Failed,        // refused before writing, or the write or erase failed
        Cancelled,     // stopped by the user; a disc written so far is unusable
        VerifyFailed,  // written, but what was read back differs from the order
    };

    Outcome outcome = Outcome::Success;
    QString message;   // English detail (library text, file, sizes); empty on success
    // Set when the target has too little free space: bytes needed and free.
    qint64 neededBytes = -1;
    qint64 freeBytes = -1;

    bool ok() const { return outcome == Outcome::Success; }
    static RecorderResult success() { return {}; }
    static RecorderResult failed(const QString& message) { return { Outcome::Failed, message }; }
    static RecorderResult noSpace(const QString& message, qint64 needed, qint64 available)
    {
        return { Outcome::Failed, message, needed, available };
    }
};
