#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Small pictures of the formats packaging converts, made at test time in
// the test's own folder: HEIF and AVIF through libheif's encoders (x265,
// aom), which also set their rotation and mirroring; WebP and PNG through
// Qt's writers; JPEG XL through cjxl. Each returns the path written, empty
// when it could not be made.
namespace FormatFixtures {

struct Heif {
    int orientation = 1;        // EXIF numbering, written as irot/imir
    bool avif = false;          // AV1 instead of HEVC
    bool thumbnail = false;     // a thumbnail of at most 32 pixels, its colours inverted (tests can tell it)
    bool exif = false;          // Make "LumoraCam", Orientation = orientation, an EXIF thumbnail
    bool tenBitDisplayP3 = false; // 10 bits per channel, Display P3 (nclx), the colours converted to it
    bool burst = false;         // a second image before the primary one, all grey
};

// The make written into the EXIF blocks of the fixtures.
inline constexpr char ExifMake[] = "LumoraCam";
// The stored size of the samples.
inline constexpr QSize SampleSize(96, 64);

// Four flat patches of known sRGB colours: top left (200, 40, 40), top
// right (40, 160, 60), bottom left (50, 60, 190), bottom right (230, 230,
// 230); with `transparentCorner` the bottom right patch is transparent.
QImage patches(QSize size, bool transparentCorner = false);
// The patches of `stored` as a viewer shows them after EXIF `orientation`.
QImage oriented(const QImage& stored, int orientation);

QString heif(const QString& path, const QImage& stored, const Heif& options = {});
QString webp(const QString& path, const QImage& stored);
// 16 bits per channel with alpha.
QString png16(const QString& path, const QImage& stored);
QString jxl(const QString& path, const QImage& stored);
// The first `bytes` bytes of `source` as `path` (a cut copy, or only its
// header).
QString cut(const QString& source, const QString& path, qint64 bytes);
// CIE76 colour difference of two sRGB colours.
double deltaE(QRgb a, QRgb b);

// A sample of the patches at SampleSize in `folder`, by kind: "heic",
// "heic-thumbnail", "heic-exif", "heic-10bit" (Display P3), "heic-burst",
// "avif", "webp" and "png" (both with the transparent corner), "jxl". HEIF
// samples carry `orientation`.
QString sample(const QString& kind, const QString& folder, int orientation = 1);
// The colours at the centres of the four quadrants agree with `expected`
// within `tolerance` (ΔE) where `expected` is opaque; same sizes.
void checkPatches(const QImage& image, const QImage& expected, double tolerance);
}
