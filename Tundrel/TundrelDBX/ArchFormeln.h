// The formula representations of windows and window assemblies: they draw nothing and carry
// the formula sets as their display properties, which both share.
#pragma once

#include "AecDbOpening.h"
#include "AecDispProps.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT ArchFormelnDispProps : public AecDbDispProps {
public:
    TUNDREL_DECLARE_MEMBERS(ArchFormelnDispProps)
};

class TUNDRELDBX_EXPORT ArchFormelnDispRep : public AecDbDispRepWindowPlan {
public:
    TUNDREL_DECLARE_MEMBERS(ArchFormelnDispRep)
    TUNDREL_DECLARE_REP_NAMING()
    // Draws nothing.
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;
};

class TUNDRELDBX_EXPORT ArchFormelnAssemblyDispRep : public AecDbDispRepWindowAssemblyPlan {
public:
    TUNDREL_DECLARE_MEMBERS(ArchFormelnAssemblyDispRep)
    TUNDREL_DECLARE_REP_NAMING()
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;
};
