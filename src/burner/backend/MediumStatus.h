#pragma once

#include <QString>
#include <QtGlobal>

// What a recorder reports for the inserted medium. Addresses and counts are
// in 2048-byte blocks; byte sizes are 64-bit (a DVD holds more than 2 GiB).
struct MediumStatus {
    static constexpr qint64 BlockSize = 2048;

    bool present = false;      // a medium is loaded and the drive reports its kind
    bool blank = false;
    bool rewritable = false;   // the medium can be erased (CD-RW, DVD-RW, ...)
    bool writable = false;     // more data can be written (blank or appendable)
    // An overwriteable medium (a stdio: file, DVD+RW, BD-RE) that holds an
    // image: a new session grows that image in place behind its end.
    bool growsInPlace = false;
    qint64 nextWritableAddress = 0;
    // Where the newest session's file tree is read from: 0 for a medium
    // that grows in place (its first blocks always describe the newest tree).
    qint64 lastSessionStart = 0;
    qint64 freeBlocks = 0;
    int profile = 0;           // MMC profile; 0xffff for a stdio: pseudo-drive
    QString profileName;

    qint64 freeBytes() const { return freeBlocks * BlockSize; }
    qint64 capacityBytes() const { return (freeBlocks + nextWritableAddress) * BlockSize; }
    // DVD and BD media: the texts speak of a disc, not of a CD.
    bool isDvdOrBd() const { return profile >= 0x10 && profile <= 0x43; }
};
