// The temporary screen vectors drawn with acedGrDraw, the redraws and highlights of acedRedraw and
// the screen menu's box texts, as the host program and tests see them. The host has no screen:
// every vector and redraw is kept, in order, until the log is cleared.
#pragma once

#include <string>
#include <vector>

#include "AcGePoint3d.h"

namespace aced::screen {

struct ScreenVector {
    AcGePoint3d from, to;
    int color = 0;
    bool highlight = false;
};

// Every vector drawn since the last clear, in drawing order.
const std::vector<ScreenVector>& vectors();
void clearVectors();

// One call of acedRedraw: the entity's handle ("" for the whole view) and the mode.
struct Redraw {
    std::wstring handle;
    int mode = 0;
};
// The calls since the last clear, in order. Modes 3 and 4 switch the entity's own highlight.
const std::vector<Redraw>& redraws();
void clearRedraws();

// The text of a screen-menu box as acedGrText left it ("" for a box never written); the boxes
// are forgotten by clearMenuBoxes.
std::wstring menuBoxText(int box);
void clearMenuBoxes();

}  // namespace aced::screen
