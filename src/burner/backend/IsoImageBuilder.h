#pragma once

#include "backend/DiscLayout.h"

#include <QString>
#include <QStringList>
#include <functional>

struct Iso_Image;
struct iso_data_source;
struct burn_source;

// The ISO 9660 image of a disc layout, built with libisofs: level 3 (files
// above 4 GiB allowed) with Joliet and Rock Ridge names, no volume name,
// read-only modes and owner 0 instead of the local ones. Files are read
// when the image stream is consumed, not when they are added.
class IsoImageBuilder {
public:
    IsoImageBuilder();
    ~IsoImageBuilder();
    IsoImageBuilder(const IsoImageBuilder&) = delete;
    IsoImageBuilder& operator=(const IsoImageBuilder&) = delete;

    // Takes over the tree of the session at `startBlock` of `source`, so
    // that an appended session still shows the orders written before.
    bool importSession(iso_data_source* source, quint32 startBlock);
    // Adds a folder per order with its three files (an older folder of the
    // same id is replaced); `onFile(done, total)` follows every file.
    bool addLayout(const DiscLayout& layout, const std::function<void(int, int)>& onFile = {});
    // The names in the root folder of the tree (the order ids on a disc).
    QStringList rootNames() const;
    // The image as a stream whose first block lies at `startBlock` of the
    // medium; the caller frees it with burn_source_free(). Null on failure.
    // With `header` (HeaderBytes, the medium's first blocks as they are) the
    // image grows an overwriteable medium: libisofs puts the descriptors of
    // the whole new tree into it, to be written at the medium's start once
    // the stream was written; it must outlive the stream.
    burn_source* createSource(quint32 startBlock, QByteArray* header = nullptr);

    static constexpr int HeaderBytes = 32 * 2048;

    const QString& errorText() const { return m_error; }

private:
    bool fail(const QString& what, int code);

    Iso_Image* m_image = nullptr;
    bool m_imported = false;
    QString m_error;
};
