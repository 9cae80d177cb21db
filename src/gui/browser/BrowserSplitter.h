#pragma once

#include <QSplitter>

// The vertical splitter between the folder tree and the picture list: a
// 5-pixel handle drawn with a short black line between two small circles.
class BrowserSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit BrowserSplitter(QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};
