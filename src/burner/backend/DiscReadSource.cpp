/*
 * Fills in the callbacks through which libisofs pulls blocks from a libburn drive, or lets
 * libisofs make its own source for a file. The drive is only borrowed and must stay grabbed until
 * the last block was read.
 */
#include "backend/DiscReadSource.h"
#include "backend/BurnHeaders.h"

#include <QFile>
#include <cstdlib>

namespace {
int openDrive(IsoDataSource*)
{
    // The drive is already grabbed, so there is nothing to open; 1 reports success.
    return 1;
}

int closeDrive(IsoDataSource*)
{
    return 1;
}

int readDriveBlock(IsoDataSource* source, uint32_t block, uint8_t* buffer)
{
    auto* drive = static_cast<burn::burn_drive*>(source->data);
    off_t count = 0;
    // bit1: a read error is our answer, not a queued message.
    const int result = burn::burn_read_data(drive, off_t(block) * 2048, reinterpret_cast<char*>(buffer),
                                            2048, &count, 2);
    // A short read counts as a failure, so libisofs gets no half-filled block. Block 16, for
    // example, is read at byte 32768.
    return result > 0 && count == 2048 ? 1 : ISO_DATA_SOURCE_FAILURE;
}

// Releasing the drive is left to whoever grabbed it.
void freeDrive(IsoDataSource*)
{
}
}

iso_data_source* DiscReadSource::fromDrive(burn::burn_drive* drive)
{
    // libisofs frees the structure with free() on the last unref.
    auto* source = static_cast<IsoDataSource*>(std::calloc(1, sizeof(IsoDataSource)));
    if (!source)
        return nullptr;
    source->refcount = 1;
    source->open = openDrive;
    source->close = closeDrive;
    source->read_block = readDriveBlock;
    source->free_data = freeDrive;
    source->data = drive;
    return source;
}

iso_data_source* DiscReadSource::fromFile(const QString& path)
{
    IsoDataSource* source = nullptr;
    if (iso_data_source_new_from_file(QFile::encodeName(path).constData(), &source) < 0)
        return nullptr;
    return source;
}
