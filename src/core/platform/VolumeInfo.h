#pragma once

#include <QString>

// What the ordering client knows of the volume that holds a path: its label,
// a serial text of the form "XXXX-XXXX" and a drive type with the values of
// the lab's files (5 = optical disc). A serial identifies a medium: the same
// path on another disc or card gives another serial.
class VolumeInfo {
public:
    enum DriveType { Unknown = 0, Removable = 2, Fixed = 3, Remote = 4, Optical = 5 };

    QString label;
    QString serial;
    int driveType = Unknown;

    // The volume of the nearest existing folder of `path` (so that a missing
    // file on a present medium still names that medium). Empty label and
    // serial and type Unknown when nothing can be found.
    // Any thread.
    static VolumeInfo of(const QString& path);
    // The volume of the existing `path` whose stat() gave `device` (st_dev):
    // the same answer without looking at the path again. Any thread.
    static VolumeInfo ofDevice(const QString& path, quint64 device);

private:
    // The volume of an existing folder, read afresh.
    static VolumeInfo ofFolder(const QString& folder);
};

// The serial text of the volume that holds `path` (see VolumeInfo::of).
QString volumeSerialOf(const QString& path);
