#pragma once

#include <QStringList>
#include <QTemporaryDir>

// A stand-in `vexoburner` in a folder of its own that is put first on PATH
// for the fixture's life: it writes each argument it was started with on a
// line of its own, so a test sees what the program it stands for received.
class BurnerStub {
public:
    BurnerStub();
    ~BurnerStub();
    BurnerStub(const BurnerStub&) = delete;
    BurnerStub& operator=(const BurnerStub&) = delete;

    bool isReady() const { return m_ready; }
    // The arguments of the last start; {"<not run>"} before any.
    QStringList arguments() const;

private:
    QTemporaryDir m_folder;
    QByteArray m_oldPath;
    bool m_ready = false;
};
