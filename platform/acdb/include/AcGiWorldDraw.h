// AcGiWorldDraw and AcGiViewportDraw: what a drawable draws into (AcDbEntity::worldDraw,
// viewportDraw), and their common part AcGiCommonDraw.
//
// A drawable reads the regeneration type and the dragging flag, sets the traits and calls the
// geometry's primitives; viewportDraw also sees the viewport's view.
#pragma once

#include "AcDbObjectId.h"
#include "AcGiContext.h"
#include "AcGiDrawable.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiViewport.h"
#include "adesk.h"

class AcGiCommonDraw {
public:
    virtual ~AcGiCommonDraw() = default;

    virtual AcGiRegenType regenType() const = 0;
    // True when the drawing should stop (the user broke it off).
    virtual Adesk::Boolean regenAbort() const = 0;
    virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
    virtual AcGiGeometry* rawGeometry() const = 0;
    // True while the drawable follows the cursor in a drag (a jig).
    virtual Adesk::Boolean isDragging() const = 0;
    virtual AcGiContext* context() = 0;
    // Lines per surface direction that curved surfaces are drawn with (ISOLINES).
    virtual Adesk::UInt32 numberOfIsolines() const = 0;
};

class AcGiWorldDraw : public AcGiCommonDraw {
public:
    virtual AcGiWorldGeometry& geometry() const = 0;
};

class AcGiViewportDraw : public AcGiCommonDraw {
public:
    virtual AcGiViewportGeometry& geometry() const = 0;
    virtual AcGiViewport& viewport() const = 0;
    // The number of the viewport drawn in this pass, counted from 0.
    virtual Adesk::UInt32 sequenceNumber() const = 0;
    virtual Adesk::Boolean isValidId(const Adesk::ULongPtr acgiId) const = 0;
    virtual AcDbObjectId viewportObjectId() const = 0;
};
