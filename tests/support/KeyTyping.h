#pragma once

// Typing as a keyboard with the Hungarian letters does: QTest::keyClicks
// takes Latin-1 only, so "ő" and "ű" go one key event each, carrying the
// letter as their text. Only tests under tests/gui/ may include it.

#include <QString>
#include <QTest>
#include <QWidget>

namespace KeyTyping {

inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
}

}
