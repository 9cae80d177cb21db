#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Runs a step once, right after a widget's first paint has reached the
// screen: what follows a window's appearance without delaying it. Frees
// itself afterwards, or with the widget. Interface thread only.
class AfterFirstPaint : public QObject {
    Q_OBJECT

public:
    static void run(QWidget* widget, std::function<void()> step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstPaint(QWidget* widget, std::function<void()> step);

    std::function<void()> m_step;
};
