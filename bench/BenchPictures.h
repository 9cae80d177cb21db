#pragma once

// Drawing, waiting for and saving pictures in the editor benchmarks.
#include "order/PictureLoader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace BenchPictures {

// A picture with an arrow pointing up and a frame, so that turning and
// cutting show on a screenshot.
inline QString draw(const QString& path, QSize size, QColor sky, QColor ground)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), size.height() * 2 / 3, sky);
    painter.fillRect(0, size.height() * 2 / 3, size.width(), size.height() / 3 + 1, ground);
    painter.setPen(QPen(Qt::white, std::min(size.width(), size.height()) / 40));
    painter.drawRect(image.rect().adjusted(10, 10, -10, -10));
    painter.setBrush(Qt::yellow);
    const int cx = size.width() / 2;
    const int h = size.height();
    painter.drawPolygon(QPolygon({QPoint(cx, h / 8), QPoint(cx - h / 6, h / 2), QPoint(cx + h / 6, h / 2)}));
    painter.end();
    image.save(path, "JPEG", 90);
    return path;
}

// Runs the event loop until the loader has nothing left to decode.
inline void waitFor(PictureLoader& loader)
{
    if (loader.pending() == 0)
        return;
    QEventLoop loop;
    QObject::connect(&loader, &PictureLoader::idle, &loop, &QEventLoop::quit);
    loop.exec();
}

// Saves what `widget` shows and prints the file's path.
inline void saveShot(QWidget& widget, const QString& path)
{
    QCoreApplication::processEvents();
    widget.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

}
