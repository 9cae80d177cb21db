#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class AlbumType;

// An album design (one .zqat file). The two images are kept as the file's
// bytes and decoded on demand.
class AlbumDesign {
public:
    AlbumType* owner = nullptr;
    qint32 albumTypeId = 0;
    qint32 id = 0;
    QString name;
    qint32 picturePosition = 0;
    qint32 reserved1 = 0;
    qint32 defaultFontSize = 0;
    qint32 reserved2 = 0;
    QString text1;
    QString text2;
    QByteArray previewData;
    QByteArray backgroundData;

    QImage preview() const;
    QImage background() const;
};
