#pragma once

// Process set-up that must happen before the QApplication of a program with
// windows is constructed: the shared OpenGL contexts that Qt WebEngine needs,
// and the browser sandbox switched off when (and only when) the process runs
// as root, where Chromium refuses to start with it.
namespace GuiEnvironment {

void prepare();

}
