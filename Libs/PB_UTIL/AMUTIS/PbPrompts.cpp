// Number, entity, point and selection prompts that ask until the answer fits.
#include "PbPrompts.h"

#include "PbEntityKinds.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"

namespace {

// Wraps the host's input calls in loops that end only with an acceptable answer or a cancel.
// Numbers go through askNumber, which gets the matching host call as a function, and entity picks
// go through pickUntil, which gets the test to pass. Both write to the caller's variables only on
// success. Points and selections have their own functions, and the selection is asked once, with
// an empty set as a valid answer.
constexpr int kCancelled = -5002;

// Asks with `read` until a value within the bounds, Enter (the default) or a cancel.
template <class T, class Read>
int askNumber(const ACHAR* format, T* value, T upper, T lower, T fallback, int cancelled, Read read) {
    // With upper 10, lower 1 and default 0, typing 12 asks again, 10 is taken, and Enter gives 0
    // without a bounds test. If the bounds are passed in the wrong order, no typed number fits and
    // only Enter or a cancel ends the loop.
    for (;;) {
        acutPrintf(format, fallback);
        T answer{};
        const int status = read(&answer);
        // The code for a cancel comes from the caller because the prompts differ: -5002 for
        // integers, RTERROR for real numbers and distances.
        if (status == RTCAN) return cancelled;
        if (status == RTNONE) {
            *value = fallback;
            return RTNORM;
        }
        if (status == RTNORM && lower <= answer && answer <= upper) {
            *value = answer;
            return RTNORM;
        }
    }
}

// Picks until an entity passes the test.
template <class Accept>
int pickUntil(const ACHAR* prompt, ads_name ent, ads_point picked, Accept accept) {
    for (;;) {
        ads_name got;
        ads_point at;
        const int status = acedEntSel(prompt, got, at);
        if (status == RTCAN) return kCancelled;
        // A miss, an empty answer and an entity of the wrong kind are all met by asking again,
        // without a message.
        if (status != RTNORM || !accept(got)) continue;
        ent[0] = got[0];
        ent[1] = got[1];
        if (picked != nullptr)
            for (int i = 0; i < 3; ++i) picked[i] = at[i];
        return RTNORM;
    }
}

}  // namespace

int pb_get_int_wert(const ACHAR* format, int* value, int upper, int lower, int fallback) {
    return askNumber(format, value, upper, lower, fallback, kCancelled,
                     [](int* answer) { return acedGetInt(L"", answer); });
}

int pb_get_real_wert(const ACHAR* format, double* value, double upper, double lower, double fallback) {
    return askNumber(format, value, upper, lower, fallback, RTERROR,
                     [](double* answer) { return acedGetReal(L"", answer); });
}

int pb_get_real_dist_wert(const ACHAR* format, double* value, double upper, double lower, double fallback) {
    return askNumber(format, value, upper, lower, fallback, RTERROR,
                     [](double* answer) { return acedGetDist(nullptr, L"", answer); });
}

int pb_get_real_dist_wert_p(const ACHAR* format, double* value, double upper, double lower, double fallback,
                            const ads_point base) {
    return askNumber(format, value, upper, lower, fallback, RTERROR,
                     [base](double* answer) { return acedGetDist(base, L"", answer); });
}

int pb_input_obj(const ACHAR* prompt, ads_name ent, ads_point picked, int kind) {
    // Kind 0 is decided before the entity is examined, so it takes whatever was picked.
    return pickUntil(prompt, ent, picked,
                     [kind](const ads_name got) { return kind == 0 || pb_get_el_of_enti(got) == kind; });
}

int pb_input_line(const ACHAR* prompt, ads_name ent, ads_point picked) {
    return pb_input_obj(prompt, ent, picked, PB_LINE);
}

int pb_input_polyline(const ACHAR* prompt, ads_name ent) {
    return pickUntil(prompt, ent, nullptr, [](const ads_name got) {
        const int kind = pb_get_el_of_enti(got);
        return kind == PB_POLYLINE || kind == PB_LWPOLYLINE;
    });
}

int pb_input_point(const ACHAR* prompt, ads_point point, const ads_point base) {
    for (;;) {
        // A null base is passed on and means a point without a rubber-band line.
        const int status = acedGetPoint(base, prompt, point);
        if (status == RTCAN) return kCancelled;
        if (status == RTNORM) return RTNORM;
    }
}

int pb_input_set(const ACHAR* prompt, ads_name set) {
    // The prompt is printed as an argument, so a percent sign in it is not taken for a format.
    if (prompt != nullptr) acutPrintf(L"%s", prompt);
    acedSSFree(set);
    const int status = acedSSGet(nullptr, nullptr, nullptr, nullptr, set);
    if (status == RTCAN) {
        // The old set is already freed here, so a new empty one is made even for a cancel; the
        // caller always holds a set to free.
        acedSSAdd(nullptr, nullptr, set);
        return kCancelled;
    }
    if (status != RTNORM) acedSSAdd(nullptr, nullptr, set);
    return RTNORM;
}
