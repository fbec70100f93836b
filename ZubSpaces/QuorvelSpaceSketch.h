// QuorvelSpaceSketch: the sketch of a room's traceable area calculation. A placeholder until
// the area sketch is built: an entity with nothing of its own. Registered under the parent
// AcDbEntity without a DXF name or pseudo-constructor until then: sketches in a drawing stay
// unknown objects.
#pragma once

#include "AcDbEntity.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT QuorvelSpaceSketch : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpaceSketch);
    QuorvelSpaceSketch() = default;

    // The current plot scale of all sketches (1.0 until set). A change of 1e-5 or more queues
    // every room of the working drawing with 0x408 and every hierarchy node with 0x8.
    static void setCurScale(double scale);
    static double getCurScale();
};
