#pragma once

#include <QString>

struct iso_data_source;
namespace burn {
struct burn_drive;
}

// 2048-byte blocks of a written medium for libisofs to read: through a
// grabbed libburn drive (any drive, stdio: ones too) or from an image file.
// Release with iso_data_source_unref(). Null when it cannot be made.
class DiscReadSource {
public:
    static iso_data_source* fromDrive(burn::burn_drive* drive);
    static iso_data_source* fromFile(const QString& path);
};
