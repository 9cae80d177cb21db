#pragma once

#include <QString>

// The help file keeps its fixed name "lumora.chm" (the update check compares
// and replaces it under that name), but a lab may publish an HTML manual
// there. Desktops choose the viewer by the name, so an HTML manual is opened
// through a copy named ".html".
class HelpDocument {
public:
    // `helpFile` itself, or, when its content is HTML, a fresh copy named
    // "help.html" in `copyFolder` (the copy's path). `helpFile` when the copy
    // cannot be written.
    static QString openablePath(const QString& helpFile, const QString& copyFolder);
};
