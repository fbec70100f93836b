// The label display properties of the plan representations: one base class and one class for
// each opening kind and plot scale, which the scale representations name as their display
// properties class.
#pragma once

#include "AecDispProps.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT ArchOpLabelDispProps : public AecDbDispProps {
public:
    TUNDREL_DECLARE_MEMBERS(ArchOpLabelDispProps)
};

#define TUNDREL_LABEL_PROPS(CLASS)                                  \
    class TUNDRELDBX_EXPORT CLASS : public ArchOpLabelDispProps {    \
    public:                                                         \
        TUNDREL_DECLARE_MEMBERS(CLASS)                              \
    };

TUNDREL_LABEL_PROPS(ArchWinLabelDispProps100)
TUNDREL_LABEL_PROPS(ArchWinLabelDispProps200)
TUNDREL_LABEL_PROPS(ArchWinLabelDispProps50)
TUNDREL_LABEL_PROPS(ArchDoorLabelDispProps100)
TUNDREL_LABEL_PROPS(ArchDoorLabelDispProps200)
TUNDREL_LABEL_PROPS(ArchDoorLabelDispProps50)
TUNDREL_LABEL_PROPS(ArchAssemblyLabelDispProps100)
TUNDREL_LABEL_PROPS(ArchAssemblyLabelDispProps200)
TUNDREL_LABEL_PROPS(ArchAssemblyLabelDispProps50)

#undef TUNDREL_LABEL_PROPS
