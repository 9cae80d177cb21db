#pragma once

#include <QString>

class WebBrowserFactory;

// Loads the browser plug-in, the one part of the program linked with the
// browser engine, whose libraries take longer to map than the whole window
// takes to appear: the program loads it only once its window is on the
// screen. Looked for in the installed library folder next to the program's
// own, then in the build tree. Loaded once and kept until the process ends.
// Interface thread only.
class WebBrowserPlugin {
public:
    // Null when the plug-in cannot be loaded; `error` then says why.
    static WebBrowserFactory* factory(QString* error = nullptr);
};
