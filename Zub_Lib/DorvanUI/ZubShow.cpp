// Debug displays: entities recoloured, points marked, pauses, watch lines and blinking entities.
#include <cstdlib>

#include "DorvanUI.h"
#include "MyEntityAccess.h"
#include "PDB_Error.h"
#include "ZubAdsSysVar.h"
#include "ZubFileUtils.h"
#include "acedads.h"
#include "acedcmd.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"

namespace {

constexpr const wchar_t* kSource = L"Show";
constexpr DWORD kBlinkStep = 500;  // milliseconds
constexpr short kDefaultBlinks = 5;

// The host's CHANGE command giving the entity the colour.
void ChangeColour(const ads_name entity, const ACHAR* colour) {
    // The first empty string ends the selection of objects; the last one ends the property prompts
    // and with them the command.
    if (acedCommand(RTSTR, L"_change", RTENAME, entity, RTSTR, L"", RTSTR, L"_p", RTSTR, L"_c", RTSTR,
                    colour != nullptr ? colour : L"", RTSTR, L"", RTNONE) != RTNORM)
        ZubInternalError(0, kSource, __LINE__);
    (void)acdbEntUpd(entity);
}

// The picked point is dropped. The call only holds the program until the user answers, and its
// status lets callers tell a cancel (RTCAN) from a pick.
int AskPoint(const ACHAR* prompt) {
    ads_point point = {0, 0, 0};
    return acedGetPoint(nullptr, prompt, point);
}

void RedrawAll() { (void)acedCommand(RTSTR, L"_redraw", RTNONE); }

}  // namespace

// Recolours the entities one by one. With a non-zero `pause` it waits after each, and a cancel
// there returns RTCAN: the entities done so far keep the new colour, the rest are not touched.
int show_Set(const ads_name selection, const ACHAR* colour, int pause) {
    Adesk::Int32 count = 0;
    (void)My_sslength(selection, &count);
    acutPrintf(L"\nAuswahlsatz beinhaltet %d Elemente.", static_cast<int>(count));
    for (Adesk::Int32 i = 0; i < count; ++i) {
        ads_name entity = {0, 0};
        if (acedSSName(selection, i, entity) != RTNORM) {
            ZubInternalError(0, kSource, __LINE__);
            continue;
        }
        ChangeColour(entity, colour);
        if (pause != 0 && AskPoint(L"\n### weiter...") == RTCAN) return RTCAN;
    }
    return RTNORM;
}

int show_Ent(const ads_name entity, const ACHAR* colour) {
    ChangeColour(entity, colour);
    return RTNORM;
}

int show_Pt(const ads_point point, const ACHAR* colour) {
    // The colour must be set before the point is made, and goes to bylayer after it. The first
    // command that fails ends the chain, so one report stands for all five.
    if (acedCommand(RTSTR, L"pdmode", RTSHORT, 34, RTNONE) != RTNORM ||
        acedCommand(RTSTR, L"pdsize", RTREAL, 0.2, RTNONE) != RTNORM ||
        acedCommand(RTSTR, L"_color", RTSTR, colour != nullptr ? colour : L"", RTNONE) != RTNORM ||
        acedCommand(RTSTR, L"_point", RT3DPOINT, point, RTNONE) != RTNORM ||
        acedCommand(RTSTR, L"_color", RTSTR, L"bylayer", RTNONE) != RTNORM)
        ZubInternalError(0, kSource, __LINE__);
    return RTNORM;
}

int show_Pt2(const ads_point point, const ACHAR* colour, const ACHAR* text) {
    acutPrintf(L"%s", text != nullptr ? text : L"");
    show_Pt(point, colour);
    (void)show_Pause(L" ");
    return RTNORM;
}

int show_Pause(const ACHAR* text) {
    acutPrintf(L"\n%s", text != nullptr ? text : L"");
    return AskPoint(L"\nPause....");
}

int show_PauseRedraw(const ACHAR* text) {
    const int status = show_Pause(text);
    RedrawAll();
    return status;
}

// Mode 0 does nothing, 1 prints the place and waits for the user, and any other value prints
// without waiting.
void show_Watch(int mode, const ACHAR* sourceFile, int line) {
    if (mode == 0) return;
    acutPrintf(L"\nPWATCH: File %s, Line (%d)", sourceFile != nullptr ? sourceFile : L"", line);
    if (mode == 1) (void)AskPoint(L"\nWeiter mit irgendeiner Taste ...");
}

// Blinks the entities by erasing and restoring them in turn. Returns 0 when the set is empty or
// its length cannot be read, else 1, also after a user break.
int show_Blink(const ads_name selection) {
    Adesk::Int32 count = 0;
    if (My_sslength(selection, &count) != RTNORM || count == 0) return 0;
    short blinks = kDefaultBlinks;
    // The default is set again on failure, so the count does not depend on what a failed call left
    // in `blinks`.
    if (call_get_var(L"N_BLINK", RTSHORT, &blinks) != RTNORM) blinks = kDefaultBlinks;
    // One blink is two toggles, off and on: the default 5 gives 10 rounds of 500 ms, about 5
    // seconds. A negative count works like its positive one (-3 gives 6 rounds), and 0 gives no
    // round.
    const int rounds = 2 * std::abs(static_cast<int>(blinks));
    // acdbEntDel erases an existing entity and restores an erased one, so the same pass serves for
    // hiding and for showing.
    auto toggleAll = [&] {
        for (Adesk::Int32 i = 0; i < count; ++i) {
            ads_name entity = {0, 0};
            if (acedSSName(selection, i, entity) == RTNORM) (void)acdbEntDel(entity);
        }
    };
    // Counts the passes really made, since a user break can end the loop after any of them; an odd
    // count means that the entities are erased at that moment.
    int toggles = 0;
    for (int round = 0; round < rounds; ++round) {
        ZUB_Sleep(kBlinkStep);
        toggleAll();
        ++toggles;
        // Asked after the pass has been counted: a break in the first round leaves toggles at 1,
        // and the pass after the loop restores the entities.
        if (acedUsrBrk()) break;
        RedrawAll();
    }
    // Entities left erased after an odd number of toggles are brought back.
    if (toggles % 2 == 1) toggleAll();
    return 1;
}
