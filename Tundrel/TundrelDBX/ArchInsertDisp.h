// The installation representations of doors, windows and window assemblies: they draw nothing
// and carry the installation values as their display properties. The plan representations
// find them by their display name.
#pragma once

#include "AecDbOpening.h"
#include "AecDispProps.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT ArchDoorInsertDispProps : public AecDbDispProps {
public:
    TUNDREL_DECLARE_MEMBERS(ArchDoorInsertDispProps)
};

class TUNDRELDBX_EXPORT ArchWindowInsertDispProps : public AecDbDispProps {
public:
    TUNDREL_DECLARE_MEMBERS(ArchWindowInsertDispProps)
};

class TUNDRELDBX_EXPORT ArchAssemblyInsertDispProps : public AecDbDispProps {
public:
    TUNDREL_DECLARE_MEMBERS(ArchAssemblyInsertDispProps)
};

class TUNDRELDBX_EXPORT ArchDoorInsertDispRep : public AecDbDispRepDoorPlan {
public:
    TUNDREL_DECLARE_MEMBERS(ArchDoorInsertDispRep)
    TUNDREL_DECLARE_REP_NAMING()
    // Draws nothing.
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;
};

class TUNDRELDBX_EXPORT ArchWindowInsertDispRep : public AecDbDispRepWindowPlan {
public:
    TUNDREL_DECLARE_MEMBERS(ArchWindowInsertDispRep)
    TUNDREL_DECLARE_REP_NAMING()
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;
};

class TUNDRELDBX_EXPORT ArchAssemblyInsertDispRep : public AecDbDispRepWindowAssemblyPlan {
public:
    TUNDREL_DECLARE_MEMBERS(ArchAssemblyInsertDispRep)
    TUNDREL_DECLARE_REP_NAMING()
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;
};
