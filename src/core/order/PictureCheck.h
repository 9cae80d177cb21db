#pragma once

#include <QString>
#include <functional>

class Picture;

// The check run before a picture is copied into pictures.data: its medium
// must be present and the file must exist. A missing medium is asked for
// through the media request (answer 2 = Cancel), which may be repeated.
class PictureCheck {
public:
    enum class Result { Passed, AskAgain, Failed };
    enum ErrorCode : qint32 { PictureMissing = 1003, Cancelled = 1004 };

    // On Failed, `lastError` and, for a missing file, `missingFile` say why.
    // Without a media request a missing medium fails like a missing file.
    static Result run(const Picture& picture, int index,
                      const std::function<int(int index)>& onMediaRequest,
                      qint32& lastError, QString& missingFile);
};
