// The drawing recorder: a concrete AcGiWorldDraw and AcGiViewportDraw that keep what a drawable
// draws, for tests and for the host's checks. Nothing is displayed headless.
//
// Each primitive is kept with its arguments in model coordinates, the model-to-world transform
// in force (the product of the pushed transforms), the depth of the transform stack and the
// traits current at the call. The recorder answers regenType, isDragging, the viewport's view
// direction and regenAbort as set by the test.
//
// drawEntity draws an entity as the host's graphics system does: the traits start from the
// entity's properties (colour, layer, line type, line weight, line type scale), then
// setAttributes, then worldDraw, and viewportDraw when worldDraw returns false.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AcGiWorldDraw.h"

class AcDbDatabase;
class AcDbEntity;

namespace aced {

// The traits as a primitive saw them.
struct DrawTraits {
    Adesk::UInt16 color = 256;
    AcCmColor trueColor;
    AcDbObjectId layer;
    AcDbObjectId linetype;
    Adesk::LongPtr marker = 0;
    AcGiFillType fillType = kAcGiFillNever;
    AcDb::LineWeight lineWeight = AcDb::kLnWtByLayer;
    double linetypeScale = 1.0;
    double thickness = 0.0;
};

struct DrawPrimitive {
    enum class Kind {
        Circle,       // center, radius, normal (also the three-point form, converted)
        Arc,          // center, radius, normal, startVector, sweep, arcType (three-point form converted)
        Polyline,     // points, normal (optional), baseMarker
        Polygon,      // points
        Mesh,         // points (rows x columns)
        Shell,        // points, faceList
        Text,         // position = center, normal, direction, height, width, oblique, text (and
                      // the style's font files when drawn in a text style)
        Xline,        // points[0], points[1]
        Ray,          // points[0], points[1]
        Pline,        // points (the lightweight polyline's vertices, in its plane), bulges
        Drawable,     // draw(AcGiDrawable*): what it drew follows
        ClipBoundary, // pushClipBoundary (points: the boundary's 2D points, z 0)
        PolylineEye,  // viewport geometry in eye coordinates
        PolygonEye,
    };
    Kind kind = Kind::Polyline;
    std::vector<AcGePoint3d> points;
    std::vector<double> bulges;
    bool closed = false;   // Pline: the closing segment is drawn as well
    std::vector<Adesk::Int32> faceList;
    Adesk::UInt32 rows = 0, columns = 0;
    AcGePoint3d center;
    double radius = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    bool hasNormal = false;
    AcGeVector3d startVector;
    double sweep = 0.0;
    AcGiArcType arcType = kAcGiArcSimple;
    AcGeVector3d direction;
    double height = 0.0, width = 0.0, oblique = 0.0;
    std::wstring text;
    std::wstring fontFile, bigFontFile;
    Adesk::LongPtr baseMarker = -1;

    DrawTraits traits;
    AcGeMatrix3d modelToWorld;
    int transformDepth = 0;

    // A model point of the primitive in world coordinates.
    AcGePoint3d world(const AcGePoint3d& model) const { return modelToWorld * model; }
};

class DrawRecorder {
public:
    explicit DrawRecorder(AcDbDatabase* db = nullptr);
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    AcGiWorldDraw& worldDraw();
    AcGiViewportDraw& viewportDraw();

    // What the drawables see.
    void setRegenType(AcGiRegenType type);
    void setDragging(bool dragging);
    // The view direction (from the target to the camera); the world z axis by default.
    void setViewDir(const AcGeVector3d& dir);
    // regenAbort answers true once this many primitives were recorded (-1: never).
    void setAbortAfter(int primitives);

    // Draws the entity (see above); the result of its worldDraw.
    bool drawEntity(AcDbEntity* entity);

    const std::vector<DrawPrimitive>& primitives() const;
    // The primitives of one kind, in order.
    std::vector<DrawPrimitive> primitives(DrawPrimitive::Kind kind) const;
    // The model transforms pushed and not popped yet.
    int transformDepth() const;
    // Pops that found the stack empty (a drawable's fault).
    int unbalancedPops() const;
    void clear();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace aced
