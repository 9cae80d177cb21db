/*
 * Builds what the editor tests open: a filled price list, a painted JPEG on disk and the bytes of
 * a one-colour PNG. The three functions share no state and can be called in any order. Effects are
 * appended, so a second fillPriceList on the same list doubles them, and the folder of a JPEG must
 * already exist.
 */
#include "EditorFixture.h"

#include "ModelFixture.h"

#include "catalogue/Effect.h"

#include <QBuffer>
#include <QPainter>

#include <memory>

namespace EditorFixture {

void fillPriceList(PriceList& list)
{
    ModelFixture::addPhotoSize(list, 1, 50, 0, 100, 150, 150, 250)->name = QStringLiteral("10x15");
    ModelFixture::addPhotoSize(list, 2, 80, 0, 130, 180, 150, 250)->name = QStringLiteral("13x18");
    list.defaultPhotoSizeId = 1;
    ModelFixture::addPosterMedia(list, 1, 3000, 0, 60, 90)->name = QStringLiteral("paper");
    ModelFixture::addPosterMedia(list, 2, 9000, 0, 40, 50)->name = QStringLiteral("canvas");
    // Position and id differ here: index 1 holds id 2, so code that takes one for the other picks
    // the wrong effect.
    const std::pair<qint32, const char*> effects[] = {{0, "none"}, {2, "grayscale"}, {1, "sepia"}};
    for (const auto& [id, name] : effects) {
        auto effect = std::make_unique<Effect>();
        effect->id = id;
        effect->name = QString::fromLatin1(name);
        list.effects.push_back(std::move(effect));
    }
    list.currency = QStringLiteral("Ft");
}

QString writeJpeg(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    painter.setBrush(QColor(230, 180, 40));
    painter.drawEllipse(QRect(QPoint(size.width() / 4, size.height() / 4), size / 2));
    painter.end();
    return image.save(path, "JPEG", 85) ? path : QString();
}

}

QByteArray EditorFixture::png(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
