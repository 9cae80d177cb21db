#pragma once

#include "TOxGDPButtonFaceState.h"
#include "imaging/WinColor.h"

// The three fills of a page control's tabs: normal, focused or hot, and
// selected (the tab of the active page).
struct TOxPageTabFace {
    TOxGDPButtonFaceState standardFace{WinColor::toColor(16777215), WinColor::toColor(12511999)};
    TOxGDPButtonFaceState focusedFace{WinColor::toColor(16777215), WinColor::toColor(9230847)};
    TOxGDPButtonFaceState selectedFace{WinColor::toColor(16777215), WinColor::toColor(16437167)};
};
