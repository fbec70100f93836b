// The coordinate systems that the host's point transform (acedTrans) takes, as result buffers:
// a system by its code (0 world, 1 user, 2 display), an entity's own system, and the object
// system whose z axis is an extrusion vector.
#pragma once

#include "adscodes.h"
#include "adsdef.h"

namespace zub::trans {

enum SystemCode : short { kWorld = 0, kUser = 1, kDisplay = 2 };

inline resbuf systemCode(short code) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = code;
    return rb;
}

inline resbuf entitySystem(const ads_name entity) {
    resbuf rb{};
    rb.restype = RTENAME;
    rb.resval.rlname[0] = entity[0];
    rb.resval.rlname[1] = entity[1];
    return rb;
}

inline resbuf extrusionSystem(const ads_point extrusion) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = extrusion[i];
    return rb;
}

}  // namespace zub::trans
