#pragma once

#include <QSplitterHandle>

// The grip of BrowserSplitter: a short black line with a small circle at
// each end, in the middle of the handle.
class BrowserSplitterHandle : public QSplitterHandle {
    Q_OBJECT

public:
    BrowserSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
