#pragma once

#include <QString>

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

    bool ok() const { return outcome == Outcome::Success; }
    static RecorderResult success() { return {}; }
    static RecorderResult failed(const QString& message) { return { Outcome::Failed, message }; }
};
