/*
 * Wraps host calls for system variables, selection-set redraws and user pauses. Reads go through
 * getVar, which checks the delivered type before a caller touches the value union; writes fill a
 * zeroed resbuf that setVar passes on. The highlight and redraw functions share one loop over the
 * set and differ only in the mode and the action run after a member. Pauses end in pb_stopk, which
 * waits in a point prompt.
 */
#include "PbSysVar.h"

#include <cstdlib>
#include <cwchar>

#include "acedgraph.h"
#include "acedinput.h"
#include "acedss.h"
#include "acedsysvar.h"
#include "detail/ZubCheck.h"

namespace {

// Reads the variable into one result buffer; RTERROR (reported) when the host refuses or gives
// another type.
int getVar(const ACHAR* name, short type, resbuf& value) {
    const bool held = acedGetVar(name, &value) == RTNORM && value.restype == type;
    // A string delivered where another type was wanted is freed here, since the caller sees only
    // RTERROR. The callers pass a zeroed buffer, so a refused call that writes nothing cannot look
    // like RTSTR.
    if (!held && value.restype == RTSTR) std::free(value.resval.rstring);
    return ZUB_CHECK(held) ? RTNORM : RTERROR;
}

int setVar(const ACHAR* name, const resbuf& value) { return ZUB_CHECK(acedSetVar(name, &value) == RTNORM) ? RTNORM : RTERROR; }

// Redraws every member in the mode; `after` runs after each (a pause, or nothing).
template <class After>
int redrawMembers(const ads_name set, int mode, After after) {
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return RTERROR;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        // Stops at the first member that cannot be fetched; the ones before it have already been
        // redrawn.
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) return RTERROR;
        acedRedraw(member, mode);
        after();
    }
    return RTNORM;
}

constexpr int kHighlight = 3;

}  // namespace

int pb_get_aktuelle_sysvariable_real(const ACHAR* name, double* value) {
    resbuf rb{};
    if (getVar(name, RTREAL, rb) != RTNORM) return RTERROR;
    *value = rb.resval.rreal;
    return RTNORM;
}

int pb_get_aktuelle_sysvariable_short(const ACHAR* name, short* value) {
    resbuf rb{};
    if (getVar(name, RTSHORT, rb) != RTNORM) return RTERROR;
    *value = rb.resval.rint;
    return RTNORM;
}

int pb_get_aktuelle_sysvariable_string(const ACHAR* name, ACHAR* text) {
    resbuf rb{};
    if (getVar(name, RTSTR, rb) != RTNORM) return RTERROR;
    const bool fits = rb.resval.rstring != nullptr && std::wcslen(rb.resval.rstring) < kPbSysVarTextSize;
    if (fits) std::wcscpy(text, rb.resval.rstring);
    // The host's string is freed whether or not it fitted, and only after the copy was taken.
    std::free(rb.resval.rstring);
    return ZUB_CHECK(fits) ? RTNORM : RTERROR;
}

int pb_set_aktuelle_sysvariable_real(const ACHAR* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    return setVar(name, rb);
}

int pb_set_aktuelle_sysvariable_short(const ACHAR* name, short value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return setVar(name, rb);
}

int pb_set_aktuelle_sysvariable_string(const ACHAR* name, const ACHAR* text) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<ACHAR*>(text);  // only read by the host
    return setVar(name, rb);
}

int pb_set_aktuelle_sysvariable_point(const ACHAR* name, const ads_point point) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = point[i];
    return setVar(name, rb);
}

int pb_ausleuchten_elements_set(const ads_name set) {
    return redrawMembers(set, kHighlight, [] {});
}

int pb_ausleuchten_elements_step(const ads_name set) {
    // The pause's result is dropped, so a cancel moves on to the next member instead of ending the
    // loop.
    return redrawMembers(set, kHighlight, [] { pb_weiter(); });
}

int pb_redraw_elements_set(const ads_name set, int mode) {
    return redrawMembers(set, mode, [] {});
}

int pb_draw_points_temp(const ads_point* points, int count, int color) {
    // The figure is not closed: four points give three vectors, and fewer than two give none,
    // though the pause still follows.
    for (int i = 0; i + 1 < count; ++i) acedGrDraw(points[i], points[i + 1], color, 0);
    pb_stopk(L"\nFortfahren mit Return");
    return RTNORM;
}

int pb_stopk(const ACHAR* prompt) {
    ads_point point;
    return acedGetPoint(nullptr, prompt, point) == RTCAN ? RTERROR : RTNORM;
}

int pb_weiter() { return pb_stopk(L"\nWeiter mit RETURN"); }
