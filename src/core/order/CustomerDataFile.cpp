/*
 * Packs a customer, an order total and a manifest of file digests into one tagged binary
 * container, and unpacks such a container again. On the way out, writeToFolder collects the
 * manifest, and save lets build lay out the bytes, compresses them and passes them to AtomicFile.
 * On the way in, read expects bytes that are already decompressed, checks the header and the
 * stored length, then has readTags seek the values by tag. The field widths in the writing and
 * reading helpers must stay equal, since the records are read purely by position.
 */
#include "order/CustomerDataFile.h"

#include "catalogue/TaggedContainerWriter.h"
#include "catalogue/TaggedContainer.h"
#include "io/Cp1250.h"
#include "digest/Digest.h"
#include "io/ByteReader.h"
#include "io/ByteWriter.h"
#include "io/FormatError.h"
#include "io/Zlib.h"
#include "order/Customer.h"


namespace {
enum Tag : qint16 {
    OrderId = 0, PartnerId = 1, OrderTotal = 2, Transport = 3, CustomerAddress = 4,
    DeliveryAddress = 5, BillAddress = 6, Phone = 7, Email = 8, Length = 10,
    Compressed = 11, SecondList = 12, Manifest = 13, CreditId = 14, Coupon = 15, NeedBill = 16,
};

constexpr qint64 OrderIdSize = 12;

// Windows-1250 uses one byte per character, so the cut at 1000 bytes cannot split a character.
QByteArray rawText(const QString& text)
{
    return Cp1250::encode(text).left(CustomerDataFile::MaxRawText);
}

// S[n]: a length byte, then n bytes of which the first `length` count.
void writeSized(ByteWriter& out, const QByteArray& bytes, qint64 n)
{
    // n may be at most 255, or the length byte overflows. With n = 255, a 300-byte name is stored
    // as length 255 and its first 255 bytes.
    const QByteArray text = bytes.left(n);
    out.writeUInt8(static_cast<quint8>(text.size()));
    out.writeBytes(text);
    out.writeZeros(n - text.size());
}

// Consumes all n + 1 bytes whatever the length byte says, so the next field starts in the right
// place. A length above n yields just the n bytes, because left() stops at the end of the array.
QByteArray readSized(ByteReader& in, qint64 n)
{
    const int length = in.readUInt8();
    return in.readBytes(n).left(length);
}

// Strips padding: the order id "A12" is stored as three bytes and nine zeros and comes back as
// "A12".
QByteArray untilZero(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

}

// One address takes 256 + 5 + 256 + 256 = 773 bytes, which is AddressSize. readAddress must take
// the fields in this same order.
void CustomerDataFile::writeAddress(ByteWriter& out, const Address& address)
{
    writeSized(out, Cp1250::encode(address.name()), 255);
    writeSized(out, Cp1250::encode(address.zipCode()), 4);
    writeSized(out, Cp1250::encode(address.city()), 255);
    writeSized(out, Cp1250::encode(address.street()), 255);
}

QByteArray CustomerDataFile::build(const Customer& customer, double orderTotal,
                                   bool picturesCompressed, const QList<ManifestEntry>& manifest)
{
    // The texts are encoded first because their byte counts go into the entry table before the
    // values are written.
    const QByteArray phone = rawText(customer.phone());
    const QByteArray email = rawText(customer.email());
    const QByteArray credit = rawText(customer.creditID());
    const QByteArray coupon = rawText(customer.couponCode());

    QByteArray version(2, '\0');
    // Low byte first: 300 is 0x012C, so the bytes are 0x2C and 0x01.
    version[0] = static_cast<char>(Version & 0xff);
    version[1] = static_cast<char>(Version >> 8);
    TaggedContainerWriter container("ZQ", version);
    const auto count = [](const QByteArray& bytes) { return static_cast<qint32>(bytes.size()); };
    // The unit of a count depends on the tag: bytes for the order id and the texts, records for
    // the manifest, and 1 for a single number, flag or address.
    container.addEntry(Length, 1);
    container.addEntry(OrderId, static_cast<qint32>(OrderIdSize));
    container.addEntry(Manifest, static_cast<qint32>(manifest.size()));
    container.addEntry(SecondList, 0);
    container.addEntry(Transport, 1);
    container.addEntry(OrderTotal, 1);
    container.addEntry(PartnerId, 1);
    container.addEntry(CustomerAddress, 1);
    container.addEntry(DeliveryAddress, 1);
    container.addEntry(NeedBill, 1);
    container.addEntry(BillAddress, 1);
    container.addEntry(Phone, count(phone));
    container.addEntry(Email, count(email));
    container.addEntry(CreditId, count(credit));
    container.addEntry(Coupon, count(coupon));
    container.addEntry(Compressed, 1);

    // A placeholder, because the full size is known only after the last value.
    container.beginValue(Length).writeInt32(0);
    container.beginValue(PartnerId).writeInt32(customer.partnerId());
    container.beginValue(Phone).writeBytes(phone);
    container.beginValue(Email).writeBytes(email);
    container.beginValue(CreditId).writeBytes(credit);
    container.beginValue(Coupon).writeBytes(coupon);
    writeAddress(container.beginValue(CustomerAddress), customer.address());
    writeAddress(container.beginValue(DeliveryAddress), customer.transportAddress());
    container.beginValue(NeedBill).writeUInt8(customer.needBill() ? 1 : 0);
    writeAddress(container.beginValue(BillAddress), customer.billAddress());
    const QByteArray orderId = Cp1250::encode(customer.orderID()).left(OrderIdSize);
    ByteWriter& idOut = container.beginValue(OrderId);
    idOut.writeBytes(orderId);
    idOut.writeZeros(OrderIdSize - orderId.size());
    ByteWriter& manifestOut = container.beginValue(Manifest);
    for (const ManifestEntry& entry : manifest) {
        writeSized(manifestOut, Cp1250::encode(entry.name), 255);
        writeSized(manifestOut, Cp1250::encode(entry.value), 32);
        // Seven bytes of zeros complete the record: 256 + 33 + 3 + 4 = 296, which is
        // ManifestEntrySize.
        manifestOut.writeZeros(3);
        manifestOut.writeInt32(0);
    }
    container.beginValue(SecondList);
    container.beginValue(Transport).writeInt32(customer.transportIndex());
    container.beginValue(OrderTotal).writeDouble(orderTotal);
    ByteWriter& out = container.beginValue(Compressed);
    out.writeUInt8(picturesCompressed ? 1 : 0);
    // This must follow the last value: the position reached here is taken as the size of the whole
    // container, and read refuses data of a different size.
    out.patchInt32(container.valueOffset(Length), static_cast<qint32>(out.pos()));
    return out.data();
}

bool CustomerDataFile::save(const QString& file, const Customer& customer, double orderTotal,
                            bool picturesCompressed, const QList<ManifestEntry>& manifest,
                            AtomicFile::Failure* failure)
{
    QByteArray compressed;
    try {
        // Building and compressing finish before the target file is touched, so a failure in
        // either leaves an earlier file as it was.
        compressed = Zlib::deflate(build(customer, orderTotal, picturesCompressed, manifest), 9);
    } catch (const FormatError& error) {
        if (failure)
            *failure = AtomicFile::failure(file, QString::fromUtf8(error.what()));
        return false;
    }
    if (compressed.isEmpty()) {
        if (failure)
            *failure = AtomicFile::failure(file, QStringLiteral("the customer data could not be compressed"));
        return false;
    }
    return AtomicFile::write(file, compressed, failure);
}

QList<CustomerDataFile::ManifestEntry> CustomerDataFile::folderManifest(const QString& folder,
                                                                       const QString& picturesDigest)
{
    const QString pictures = QStringLiteral("pictures.data");
    QList<ManifestEntry> manifest;
    for (const QString& name : { pictures, QStringLiteral("orders.data") }) {
        const QString digest = name == pictures && !picturesDigest.isEmpty()
            ? picturesDigest
            : Digest::ofFile(Digest::Md5, folder + u'/' + name);
        if (!digest.isEmpty())
            manifest.append(ManifestEntry { name, digest.left(32) });
    }
    return manifest;
}

// Call this once pictures.data and orders.data are in the folder. The digests are taken here, and
// a file that is not there yet merely loses its manifest entry, without a failure being reported.
bool CustomerDataFile::writeToFolder(const QString& folder, const Customer& customer,
                                     double orderTotal, bool picturesCompressed,
                                     const QString& picturesDigest, AtomicFile::Failure* failure)
{
    return save(folder + QStringLiteral("/customer.data"), customer, orderTotal,
                picturesCompressed, folderManifest(folder, picturesDigest), failure);
}

void CustomerDataFile::readAddress(ByteReader& in, Address& address)
{
    address.setName(Cp1250::decode(readSized(in, 255)));
    address.setZipCode(Cp1250::decode(readSized(in, 4)));
    address.setCity(Cp1250::decode(readSized(in, 255)));
    address.setStreet(Cp1250::decode(readSized(in, 255)));
}

// seekTag gives the entry's count, negative when the tag is absent, and leaves the reader at the
// value. With a count of 5000 only the first 1000 bytes are read; the rest does no harm, as the
// next value is sought by its own tag.
QString CustomerDataFile::readText(TaggedContainer& container, qint16 tag)
{
    const qint32 size = container.seekTag(tag);
    if (size < 0)
        return {};
    return Cp1250::decode(untilZero(container.reader().readBytes(qMin<qint64>(size, MaxRawText))));
}

// An absent text tag sets the customer's text to empty, while an absent number, flag or address
// leaves what the customer already held.
void CustomerDataFile::readTags(TaggedContainer& container, Customer& customer, Summary& summary)
{
    ByteReader& in = container.reader();
    // An absent tag and a count of 0 both give 1, the default in Summary.
    summary.picturesCompressed = container.seekTag(Compressed) < 1 ? 1 : in.readUInt8();
    if (container.seekTag(OrderTotal) >= 0)
        summary.orderTotal = in.readDouble();
    if (container.seekTag(Transport) >= 0)
        customer.setTransportIndex(in.readInt32());
    const qint32 entries = container.seekTag(Manifest);
    if (entries > 0) {
        in.requireRecords(entries, ManifestEntrySize);
        for (qint32 i = 0; i < entries; ++i) {
            const QString name = Cp1250::decode(readSized(in, 255));
            const QString value = Cp1250::decode(readSized(in, 32));
            // Skips the 296 - 256 - 33 = 7 filler bytes, so that the next record is read from its
            // start.
            in.skip(ManifestEntrySize - 256 - 33);
            summary.manifest.append(ManifestEntry { name, value });
        }
    }
    customer.setCreditID(readText(container, CreditId));
    customer.setCouponCode(readText(container, Coupon));
    customer.setOrderID(readText(container, OrderId));
    if (container.seekTag(PartnerId) >= 0)
        customer.setPartnerId(in.readInt32());
    customer.setPhone(readText(container, Phone));
    customer.setEmail(readText(container, Email));
    if (container.seekTag(CustomerAddress) >= 0)
        readAddress(in, customer.address());
    if (container.seekTag(DeliveryAddress) >= 0)
        readAddress(in, customer.transportAddress());
    if (container.seekTag(NeedBill) >= 0)
        customer.setNeedBill(in.readUInt8() != 0);
    if (container.seekTag(BillAddress) >= 0)
        readAddress(in, customer.billAddress());
}

CustomerDataFile::ReadResult CustomerDataFile::read(const QByteArray& data, Customer& customer,
                                                    Summary& summary)
{
    // A FormatError can come after readTags has set some of the values, so the caller should use
    // customer and summary only after Ok.
    try {
        TaggedContainer container(data);
        ByteReader& in = container.reader();
        const QByteArray magic = in.readBytes(2);
        summary.version = in.readInt16();
        if (magic != "ZQ" && summary.version < Version)
            return ReadResult::NotACustomerFile;
        if (container.seekTag(Length) < 0 || in.readInt32() != data.size())
            return ReadResult::LengthMismatch;
        readTags(container, customer, summary);
        return ReadResult::Ok;
    } catch (const FormatError&) {
        return ReadResult::Damaged;
    }
}
