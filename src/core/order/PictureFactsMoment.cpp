/*
 * Keeps one table per thread, made and freed by the outermost moment, which must therefore end on
 * the thread that made it.
 */
#include "order/PictureFactsMoment.h"

#include <memory>

namespace {
thread_local std::unique_ptr<QHash<QString, PictureFacts>> t_seen;
}

PictureFactsMoment::PictureFactsMoment()
    : m_outermost(!t_seen)
{
    if (m_outermost)
        t_seen = std::make_unique<QHash<QString, PictureFacts>>();
}

PictureFactsMoment::~PictureFactsMoment()
{
    if (m_outermost)
        t_seen.reset();
}

QHash<QString, PictureFacts>* PictureFactsMoment::seen()
{
    return t_seen.get();
}
