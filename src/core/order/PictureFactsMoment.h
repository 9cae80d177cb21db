#pragma once

#include "order/PictureFacts.h"

#include <QHash>
#include <QString>

// One moment for the picture files, on the thread that makes it, for as
// long as it lives: PictureFactsCache looks at each path once and answers
// any later question about it from memory, so that an order whose lines
// name the same picture again and again (a load, a drop of many files)
// costs one stat() per picture, not several per line. Moments nest; the
// outermost one decides. Not for long waits: a file changed meanwhile is
// noticed only after the moment.
class PictureFactsMoment {
public:
    PictureFactsMoment();
    ~PictureFactsMoment();
    PictureFactsMoment(const PictureFactsMoment&) = delete;
    PictureFactsMoment& operator=(const PictureFactsMoment&) = delete;

    // The facts seen in the calling thread's moment by path; null outside one.
    static QHash<QString, PictureFacts>* seen();

private:
    bool m_outermost = false;
};
