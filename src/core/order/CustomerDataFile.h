#pragma once

#include "io/AtomicFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Customer;
class Address;
class TaggedContainer;
class ByteReader;
class ByteWriter;

// customer.data: the customer, the chosen transport, the order total and the
// MD5 manifest of the order folder, as a tagged container (magic "ZQ",
// Int16 version 300, 16 entries) compressed into one zlib stream (level 9).
class CustomerDataFile {
public:
    struct ManifestEntry {
        QString name;
        QString value;
    };

    // What the container holds besides the customer.
    struct Summary {
        qint16 version = 0;
        quint8 picturesCompressed = 1;
        double orderTotal = 0;
        QList<ManifestEntry> manifest;
    };

    static constexpr qint16 Version = 300;
    // Texts of tags 7, 8, 14 and 15 are written and read up to this length.
    static constexpr qint64 MaxRawText = 1000;
    static constexpr qint64 AddressSize = 773;
    static constexpr qint64 ManifestEntrySize = 296;

    // The uncompressed container with tag 10 set to its length.
    static QByteArray build(const Customer& customer, double orderTotal,
                            bool picturesCompressed, const QList<ManifestEntry>& manifest);
    // Compresses the container into `file` (replaced only when complete);
    // false on any failure, with `failure` saying why.
    static bool save(const QString& file, const Customer& customer, double orderTotal,
                     bool picturesCompressed, const QList<ManifestEntry>& manifest,
                     AtomicFile::Failure* failure = nullptr);

    // The manifest of an order folder: "pictures.data" and "orders.data" with
    // the MD5 of each file, each entry only when its file could be read.
    // A non-empty `picturesDigest` (taken while pictures.data was written) is
    // used instead of reading that file again.
    static QList<ManifestEntry> folderManifest(const QString& folder, const QString& picturesDigest = {});
    // The packaging step: folderManifest, then save into folder/customer.data.
    static bool writeToFolder(const QString& folder, const Customer& customer,
                              double orderTotal, bool picturesCompressed,
                              const QString& picturesDigest = {}, AtomicFile::Failure* failure = nullptr);

    enum class ReadResult { Ok, NotACustomerFile, LengthMismatch, Damaged };
    // Reads an uncompressed container into `customer` and `summary`. Every
    // count and offset is checked against the data before it is used.
    static ReadResult read(const QByteArray& container, Customer& customer, Summary& summary);

private:
    static void writeAddress(ByteWriter& out, const Address& address);
    static void readAddress(ByteReader& in, Address& address);
    static void readTags(TaggedContainer& container, Customer& customer, Summary& summary);
    static QString readText(TaggedContainer& container, qint16 tag);
};
