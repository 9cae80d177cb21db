#pragma once

#include "GradientButtonFaceState.h"
#include "imaging/WinColor.h"

// The three fills of a page control's tabs: normal, focused or hot, and
// selected (the tab of the active page).
struct PageTabFace {
    GradientButtonFaceState standardFace{WinColor::toColor(16777215), WinColor::toColor(12511999)};
    GradientButtonFaceState focusedFace{WinColor::toColor(16777215), WinColor::toColor(9230847)};
    GradientButtonFaceState selectedFace{WinColor::toColor(16777215), WinColor::toColor(16437167)};
};
