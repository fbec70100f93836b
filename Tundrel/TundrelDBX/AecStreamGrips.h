// The drawing stream that collects label grips instead of drawing (registered by initApp).
#pragma once

#include "AecStream.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT AecStreamGrips : public AecStreamAcad {
public:
    ACRX_DECLARE_MEMBERS(AecStreamGrips);
};
