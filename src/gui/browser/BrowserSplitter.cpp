/*
 * Sets up a top-to-bottom splitter whose panes can't be dragged shut and whose handles are drawn
 * by BrowserSplitterHandle.
 */
#include "browser/BrowserSplitter.h"

#include "browser/BrowserSplitterHandle.h"

namespace {
constexpr int HandleWidth = 5;
}

BrowserSplitter::BrowserSplitter(QWidget* parent)
    : QSplitter(Qt::Vertical, parent)
{
    setHandleWidth(HandleWidth);
    setChildrenCollapsible(false);
}

QSplitterHandle* BrowserSplitter::createHandle()
{
    return new BrowserSplitterHandle(orientation(), this);
}
