// The drawing interfaces' common part: the kinds of regeneration, fill and arc, and AcGiDrawable,
// something the graphics system can draw.
//
// Drawing here goes to a recorder (the editor library's aced/draw_recorder.h): an entity draws
// itself into the AcGiWorldDraw (or AcGiViewportDraw) it is given, with primitives of its
// geometry (AcGiGeometry.h) and the traits current at each primitive (AcGiSubEntityTraits.h).
// The interfaces are abstract; they own nothing they are given.
#pragma once

#include "AcDbObjectId.h"
#include "adesk.h"

class AcGiDrawableTraits;
class AcGiWorldDraw;
class AcGiViewportDraw;

// Why the graphics are generated.
enum AcGiRegenType {
    eAcGiRegenTypeInvalid = 0,
    kAcGiStandardDisplay = 2,
    kAcGiHideOrShadeCommand = 3,
    kAcGiRenderCommand = 4,
    kAcGiShadedDisplay = kAcGiRenderCommand,
    kAcGiForExplode = 5,
    kAcGiSaveWorldDrawForProxy = 6,
    kAcGiForExtents = 7
};

// Whether closed primitives (polygons, shells, meshes) are filled.
enum AcGiFillType { kAcGiFillAlways = 1, kAcGiFillNever = 2 };

// How a circular arc is closed: not at all, by two radii (a sector) or by its chord.
enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };

// Something that draws itself. (The database's entities draw through AcDbEntity::worldDraw and
// viewportDraw, which have the same meaning.)
class AcGiDrawable {
public:
    virtual ~AcGiDrawable() = default;

    // Sets the traits the drawable's graphics start with; flags for the graphics system (0).
    virtual Adesk::UInt32 setAttributes(AcGiDrawableTraits* traits) = 0;
    // Draws what does not depend on the view; false when viewportDraw must be called as well.
    virtual Adesk::Boolean worldDraw(AcGiWorldDraw* wd) = 0;
    virtual void viewportDraw(AcGiViewportDraw* vd) = 0;
    // Whether the drawable is a database object, and then its id.
    virtual Adesk::Boolean isPersistent() const = 0;
    virtual AcDbObjectId id() const = 0;
};
