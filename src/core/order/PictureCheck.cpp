/*
 * Decides whether a picture can be copied now, testing its volume first and its file second.
 */
#include "order/PictureCheck.h"

#include "order/Picture.h"
#include "platform/VolumeInfo.h"

#include <QFileInfo>

namespace {
constexpr int CancelAnswer = 2;
}

PictureCheck::Result PictureCheck::run(const Picture& picture, int index,
                                       const std::function<int(int)>& onMediaRequest,
                                       qint32& lastError, QString& missingFile)
{
    const bool mediumPresent = volumeSerialOf(picture.fileName()) == picture.volumeSerial();
    if (mediumPresent && QFileInfo(picture.fileName()).isFile())
        return Result::Passed;
    // Asking for a medium helps only when the right one is absent; with it in place the file
    // itself is gone.
    if (mediumPresent || !onMediaRequest) {
        lastError = PictureMissing;
        missingFile = picture.fileName();
        return Result::Failed;
    }
    if (onMediaRequest(index) == CancelAnswer) {
        lastError = Cancelled;
        return Result::Failed;
    }
    // Nothing is checked again here; the caller has to call run() once more.
    return Result::AskAgain;
}
