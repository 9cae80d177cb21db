#pragma once

#include "shell/GuiEnvironment.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN for tests of windows: prepares the process for Qt WebEngine
// before the QApplication exists. Only tests under tests/gui/ may use it.
#define LUMORA_GUI_TEST_MAIN(TestClass)                                     \
    int main(int argc, char* argv[])                                        \
    {                                                                       \
        GuiEnvironment::prepareForTests();                                        \
        QApplication app(argc, argv);                                       \
        app.setAttribute(Qt::AA_Use96Dpi, true);                            \
        TestClass test;                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                          \
        return QTest::qExec(&test, argc, argv);                             \
    }
