#include "shell/AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

void AfterFirstPaint::run(QWidget* widget, std::function<void()> step)
{
    new AfterFirstPaint(widget, std::move(step));
}

AfterFirstPaint::AfterFirstPaint(QWidget* widget, std::function<void()> step)
    : QObject(widget)
    , m_step(std::move(step))
{
    widget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // The painted picture is flushed to the screen when this paint
        // round ends; the step runs in the next turn of the event loop.
        QTimer::singleShot(0, this, [this] {
            const std::function<void()> step = std::move(m_step);
            deleteLater();
            step();
        });
    }
    return QObject::eventFilter(watched, event);
}
