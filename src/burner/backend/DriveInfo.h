#pragma once

#include <QString>

// A recorder as the wizard lists it. `address` is libburn's name of the
// drive ("/dev/sr0", or "stdio:/path" for a file written like a disc).
struct DriveInfo {
    QString address;
    QString vendor;
    QString product;
    int writeSpeedKb = 0;      // current write speed in kB/s (1000 bytes)
    int maxWriteSpeedKb = 0;

    QString displayName() const
    {
        return (vendor.trimmed() + QLatin1Char(' ') + product.trimmed()).trimmed();
    }
    // A speed in kB/s as a multiple of the single speed of the medium kind
    // (CD 176.4 kB/s, DVD 1385 kB/s, BD 4495.5 kB/s), rounded; 0 when unknown.
    static int speedFactor(int kbPerSecond, bool dvdOrBd, bool bd = false)
    {
        const double single = bd ? 4495.5 : dvdOrBd ? 1385.0 : 176.4;
        return kbPerSecond > 0 ? qRound(kbPerSecond / single) : 0;
    }
};
