#pragma once

// Process set-up that must happen before the QApplication of a program with
// windows is constructed: quiet browser logs. No shared OpenGL contexts: made
// with the application object they would load the OpenGL driver before the
// first window (see WebBrowserPlugin).
namespace GuiEnvironment {

void prepare();

// prepare(), and for test programs run as root (where Chromium refuses to
// start with its sandbox) the browser sandbox switched off. Programs keep
// the sandbox.
void prepareForTests();

// False when Chromium would refuse to start: the process runs as root with
// the browser sandbox on. Windows then show no web pages.
bool browserCanStart();

}
