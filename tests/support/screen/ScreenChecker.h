#pragma once

// Looks at a window as a person sees it and lists what is wrong at a
// glance. It walks the visible widgets of a top-level window and reports:
// - a label, button, check box, framed text, tab, group title or header
//   whose text does not fit the space the widget gives it (font metrics
//   against the contents rectangle; an elided text counts unless the widget
//   shows the whole text in its tool tip);
// - a button or field that lies partly outside its top-level window (inside
//   a scroll area only the area's viewport counts);
// - a text of the other language: on a Hungarian screen the English texts
//   of the language file that differ from their Hungarian texts and Qt's
//   untranslated standard texts ("Open", "Cancel", "Look in:"...); on an
//   English screen the Hungarian texts of the language file;
// - on a Hungarian screen a number in another form than the client's one
//   ("0.1067 m2", "31 715Ft").
// Each finding is one line: window, widget, problem, text.
//
// Only tests that link the GUI library may use it.

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

class ScreenChecker {
public:
    enum class Screen { Hungarian, English };

    // Reads the shipped Hungarian language file of the source tree.
    explicit ScreenChecker(Screen screen);

    // The findings of the window `window` and its visible children.
    QStringList check(const QWidget* window) const;

    // True when `text` is a text of the other language on this screen.
    bool isForeign(const QString& text) const;

    // Every text the visible widgets of `window` show (labels, buttons,
    // check boxes, group titles, tabs, headers, the window title).
    static QStringList shownTexts(const QWidget* window);

private:
    struct Shown;

    void checkWidget(const QWidget* window, const QWidget* widget, QStringList& findings) const;
    void checkText(const QWidget* window, const QWidget* widget, const QString& text, QStringList& findings) const;
    static QList<Shown> textsOf(const QWidget* widget);
    static QString finding(const QWidget* window, const QWidget* widget, const QString& problem, const QString& text);

    Screen m_screen;
    QSet<QString> m_foreign;
};
