#pragma once

// Process set-up that must happen before the QApplication of a program with
// windows is constructed: the shared OpenGL contexts that Qt WebEngine needs
// and quiet browser logs.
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
