// The drawing recorder (aced/draw_recorder.h).
#include "aced/draw_recorder.h"

#include <cmath>
#include <cwchar>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbPolyline.h"
#include "AcGeCircArc3d.h"
#include "AcGiTextStyle.h"

namespace aced {

// Holds the whole state of a recorder and the drawing objects handed to entities. Those objects
// keep a reference back to this struct: trait setters change traits, transform calls change stack,
// and the geometry calls append to primitives through add, which stamps each entry with the traits
// and transform of that moment. World and viewport drawing share the same geometry and traits
// objects, so both write to one list in call order.
struct DrawRecorder::Impl {
    AcDbDatabase* db = nullptr;
    AcGiRegenType regenType = kAcGiStandardDisplay;
    bool dragging = false;
    AcGeVector3d viewDir = AcGeVector3d::kZAxis;
    // Negative means no limit; 0 reports an abort before anything is drawn.
    int abortAfter = -1;
    std::vector<DrawPrimitive> primitives;
    // Each entry is the full product, not the single matrix pushed, so a pop only has to drop the
    // last one.
    std::vector<AcGeMatrix3d> stack;   // the model-to-world product after each push
    // Pops asked for while the stack was empty.
    int unbalancedPops = 0;
    DrawTraits traits;

    AcGeMatrix3d modelToWorld() const { return stack.empty() ? AcGeMatrix3d::kIdentity : stack.back(); }

    // A new primitive with the state of the moment; the caller fills in its arguments.
    DrawPrimitive& add(DrawPrimitive::Kind kind) {
        DrawPrimitive p;
        p.kind = kind;
        p.traits = traits;
        p.modelToWorld = modelToWorld();
        p.transformDepth = static_cast<int>(stack.size());
        primitives.push_back(std::move(p));
        // The reference points into the vector, and the next add may move its storage. Callers
        // must finish filling the entry before anything else is recorded.
        return primitives.back();
    }

    // Becomes true once the list has reached the limit: with abortAfter 3, the third geometry call
    // is recorded and itself returns kTrue. Nothing is refused after that; stopping is up to the
    // drawing code.
    Adesk::Boolean aborted() const {
        return abortAfter >= 0 && static_cast<int>(primitives.size()) >= abortAfter ? Adesk::kTrue : Adesk::kFalse;
    }

    // Setters write to the shared traits, so a change affects the primitives added after it, while
    // earlier ones keep their own copy.
    class Traits : public AcGiDrawableTraits {
    public:
        explicit Traits(Impl& s) : s_(s) {}
        // Index and true color are kept in step, so either getter answers correctly whichever
        // setter was used last.
        void setColor(Adesk::UInt16 color) override {
            s_.traits.color = color;
            s_.traits.trueColor.setColorIndex(color);
        }
        void setTrueColor(const AcCmColor& color) override {
            s_.traits.trueColor = color;
            // The index is whatever the color reports for itself, so the full color has to be read
            // from trueColor.
            s_.traits.color = color.colorIndex();
        }
        void setLayer(AcDbObjectId layerId) override { s_.traits.layer = layerId; }
        void setLineType(AcDbObjectId linetypeId) override { s_.traits.linetype = linetypeId; }
        void setSelectionMarker(Adesk::LongPtr markerId) override { s_.traits.marker = markerId; }
        void setFillType(AcGiFillType fillType) override { s_.traits.fillType = fillType; }
        void setLineWeight(AcDb::LineWeight lineWeight) override { s_.traits.lineWeight = lineWeight; }
        void setLineTypeScale(double scale) override { s_.traits.linetypeScale = scale; }
        void setThickness(double thickness) override { s_.traits.thickness = thickness; }
        Adesk::UInt16 color() const override { return s_.traits.color; }
        AcCmColor trueColor() const override { return s_.traits.trueColor; }
        AcDbObjectId layerId() const override { return s_.traits.layer; }
        AcDbObjectId lineTypeId() const override { return s_.traits.linetype; }
        Adesk::LongPtr selectionMarker() const override { return s_.traits.marker; }
        AcGiFillType fillType() const override { return s_.traits.fillType; }
        AcDb::LineWeight lineWeight() const override { return s_.traits.lineWeight; }
        double lineTypeScale() const override { return s_.traits.linetypeScale; }
        double thickness() const override { return s_.traits.thickness; }

    private:
        Impl& s_;
    };

    // Implements both geometry interfaces in one object, so a push made through one is seen by the
    // other. The const drawing calls can still record because s_ refers to a non-const Impl.
    class Geometry : public AcGiWorldGeometry, public AcGiViewportGeometry {
    public:
        explicit Geometry(Impl& s) : s_(s) {}

        void getModelToWorldTransform(AcGeMatrix3d& m) const override { m = s_.modelToWorld(); }
        void getWorldToModelTransform(AcGeMatrix3d& m) const override { m = s_.modelToWorld().inverse(); }
        // Turns the normal into the matrix of its plane's coordinate system and pushes that, so
        // both overloads add exactly one stack entry.
        Adesk::Boolean pushModelTransform(const AcGeVector3d& normal) override {
            AcGeMatrix3d ecs;
            ecs.setToPlaneToWorld(normal);
            return pushModelTransform(ecs);
        }
        Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xMat) override {
            // The new matrix goes on the right, so it acts on the points first and the outer ones
            // follow. With a move of 10 along X outside and a scale of 2 inside, x = 1 becomes 2,
            // then 12.
            s_.stack.push_back(s_.modelToWorld() * xMat);
            return Adesk::kFalse;
        }
        Adesk::Boolean popModelTransform() override {
            // A pop without a push is counted and otherwise ignored, which keeps back and pop_back
            // from being called on an empty vector.
            if (s_.stack.empty()) {
                ++s_.unbalancedPops;
                return Adesk::kFalse;
            }
            s_.stack.pop_back();
            return Adesk::kFalse;
        }

        // Arguments are stored as given, in model coordinates. The transform is kept beside them
        // in modelToWorld and is not applied, which holds for the other model-space primitives
        // too.
        Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::Circle);
            p.center = center;
            p.radius = radius;
            p.normal = normal;
            p.hasNormal = true;
            return s_.aborted();
        }
        // The circle through three points is worked out first and then recorded in center and
        // radius form, so both overloads leave the same kind of entry.
        Adesk::Boolean circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const override {
            AcGeCircArc3d arc(p1, p2, p3);
            return circle(arc.center(), arc.radius(), arc.normal());
        }
        Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                   const AcGeVector3d& startVector, double sweepAngle, AcGiArcType arcType) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::Arc);
            p.center = center;
            p.radius = radius;
            p.normal = normal;
            p.hasNormal = true;
            p.startVector = startVector;
            p.sweep = sweepAngle;
            p.arcType = arcType;
            return s_.aborted();
        }
        Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                                   AcGiArcType arcType) const override {
            AcGeCircArc3d arc(start, point, end);
            // Runs from the center to the start point and is not normalized, so its length is the
            // radius.
            const AcGeVector3d startVector = start - arc.center();
            // The sweep is the difference of the arc's own end and start angles, measured about
            // arc.normal().
            return circularArc(arc.center(), arc.radius(), arc.normal(), startVector, arc.endAng() - arc.startAng(),
                               arcType);
        }
        Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList, const AcGeVector3d* pNormal,
                                Adesk::LongPtr lBaseSubEntMarker) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::Polyline);
            // A null list still leaves an entry, with no points in it; the count passed in isn't
            // kept.
            if (pVertexList != nullptr) p.points.assign(pVertexList, pVertexList + nbPoints);
            // The normal is optional here, and hasNormal tells a given one from none.
            if (pNormal != nullptr) {
                p.normal = *pNormal;
                p.hasNormal = true;
            }
            p.baseMarker = lBaseSubEntMarker;
            return s_.aborted();
        }
        Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::Polygon);
            if (pVertexList != nullptr) p.points.assign(pVertexList, pVertexList + nbPoints);
            return s_.aborted();
        }
        Adesk::Boolean mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* pVertexList,
                            const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*, bool) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::Mesh);
            p.rows = rows;
            p.columns = columns;
            // The vertices are one flat run of rows times columns points: 3 rows and 4 columns
            // copy 12. Edge, face and vertex data are not recorded.
            if (pVertexList != nullptr) p.points.assign(pVertexList, pVertexList + rows * columns);
            return s_.aborted();
        }
        Adesk::Boolean shell(Adesk::UInt32 nbVertex, const AcGePoint3d* pVertexList, Adesk::UInt32 faceListSize,
                             const Adesk::Int32* pFaceList, const AcGiEdgeData*, const AcGiFaceData*,
                             const AcGiVertexData*, const resbuf*, bool) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::Shell);
            if (pVertexList != nullptr) p.points.assign(pVertexList, pVertexList + nbVertex);
            // faceListSize counts the integers in the list, not the faces. They are copied raw,
            // without being checked against the vertices.
            if (pFaceList != nullptr) p.faceList.assign(pFaceList, pFaceList + faceListSize);
            return s_.aborted();
        }
        Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                            double height, double width, double oblique, const ACHAR* pMsg) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::Text);
            p.center = position;
            p.normal = normal;
            p.hasNormal = true;
            p.direction = direction;
            p.height = height;
            p.width = width;
            p.oblique = oblique;
            p.text = pMsg != nullptr ? pMsg : L"";
            return s_.aborted();
        }
        Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                            const ACHAR* pMsg, Adesk::Int32 length, Adesk::Boolean,
                            const AcGiTextStyle& style) const override {
            // A negative length takes the text up to its terminator. Otherwise length is an upper
            // limit and a terminator ends the text sooner: "Wall" with length 2 gives "Wa", with
            // length 10 it gives "Wall".
            const std::wstring msg = pMsg == nullptr ? std::wstring()
                                     : length < 0    ? std::wstring(pMsg)
                                                     : std::wstring(pMsg, wcsnlen(pMsg, static_cast<std::size_t>(length)));
            text(position, normal, direction, style.textSize(), style.xScale(), style.obliquingAngle(), msg.c_str());
            // The call above added exactly one entry, so the last one is this text, and the font
            // files can be filled in afterwards.
            DrawPrimitive& p = s_.primitives.back();
            p.fontFile = style.fileName();
            p.bigFontFile = style.bigFontFileName();
            return s_.aborted();
        }
        Adesk::Boolean xline(const AcGePoint3d& p1, const AcGePoint3d& p2) const override {
            // The second point is stored as a point, not turned into a direction; ray does the
            // same.
            s_.add(DrawPrimitive::Kind::Xline).points = {p1, p2};
            return s_.aborted();
        }
        Adesk::Boolean ray(const AcGePoint3d& basePoint, const AcGePoint3d& throughPoint) const override {
            s_.add(DrawPrimitive::Kind::Ray).points = {basePoint, throughPoint};
            return s_.aborted();
        }
        Adesk::Boolean pline(const AcDbPolyline& lw, Adesk::UInt32 fromIndex, Adesk::UInt32 numSegs) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::Pline);
            const unsigned int n = lw.numVerts();
            // A run of segments has one more vertex than segments, and numSegs 0 means up to the
            // last vertex. On 6 vertices, fromIndex 1 with 2 segments gives last = 4, so vertices
            // 1, 2 and 3 are taken. The minimum keeps the loop inside the polyline.
            const unsigned int last = numSegs == 0 ? n : std::min(n, fromIndex + numSegs + 1);
            for (unsigned int i = fromIndex; i < last; ++i) {
                AcGePoint3d pt;
                double bulge = 0.0;
                lw.getPointAt(i, pt);
                lw.getBulgeAt(i, bulge);
                p.points.push_back(pt);
                // Points and bulges grow together, so entry i of one belongs to entry i of the
                // other.
                p.bulges.push_back(bulge);
            }
            p.normal = lw.normal();
            p.hasNormal = true;
            // Only a drawing of the whole polyline can count as closed; a part of a closed one is
            // recorded as open.
            p.closed = lw.isClosed() && fromIndex == 0 && numSegs == 0;
            return s_.aborted();
        }
        // Records a marker for the nested drawable, then lets it draw into the same list, so its
        // own primitives follow the marker. A null drawable leaves no entry.
        Adesk::Boolean draw(AcGiDrawable* pDrawable) const override {
            if (pDrawable == nullptr) return Adesk::kFalse;
            // Added before setAttributes runs, so the marker carries the traits of the caller and
            // not those of the drawable.
            s_.add(DrawPrimitive::Kind::Drawable);
            // The drawable sets traits on the shared object. Without the copy and the restore
            // below, they would leak into what the caller draws next. The transform stack is not
            // saved, so the drawable has to balance its own pushes.
            const DrawTraits saved = s_.traits;
            pDrawable->setAttributes(&s_.traitsObject());
            // The viewport pass runs only if worldDraw returned false, the same rule as in
            // drawEntity.
            if (!pDrawable->worldDraw(&s_.world())) pDrawable->viewportDraw(&s_.viewportDraw());
            s_.traits = saved;
            return s_.aborted();
        }
        Adesk::Boolean pushClipBoundary(AcGiClipBoundary* pBoundary) override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::ClipBoundary);
            if (pBoundary != nullptr)
                for (int i = 0; i < pBoundary->m_aptPoints.length(); ++i)
                    p.points.emplace_back(pBoundary->m_aptPoints[i].x, pBoundary->m_aptPoints[i].y, 0.0);
            return Adesk::kTrue;
        }
        // Leaves no trace in the list, so the record shows where a boundary was pushed but not
        // where it ended.
        void popClipBoundary() override {}
        void setExtents(AcGePoint3d*) const override {}
        // The points are eye coordinates, kept as given. add still stamps the entry with
        // modelToWorld, so the kind must be looked at before that matrix is applied to the points.
        Adesk::Boolean polylineEye(Adesk::UInt32 nbPoints, const AcGePoint3d* pPoints) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::PolylineEye);
            if (pPoints != nullptr) p.points.assign(pPoints, pPoints + nbPoints);
            return s_.aborted();
        }
        Adesk::Boolean polygonEye(Adesk::UInt32 nbPoints, const AcGePoint3d* pPoints) const override {
            DrawPrimitive& p = s_.add(DrawPrimitive::Kind::PolygonEye);
            if (pPoints != nullptr) p.points.assign(pPoints, pPoints + nbPoints);
            return s_.aborted();
        }

    private:
        Impl& s_;
    };

    class Context : public AcGiContext {
    public:
        explicit Context(Impl& s) : s_(s) {}
        // Read at each call, so the database that drawEntity takes from an entity is seen here as
        // well.
        AcDbDatabase* database() const override { return s_.db; }
        Adesk::Boolean isPsOut() const override { return Adesk::kFalse; }
        Adesk::Boolean isPlotGeneration() const override { return Adesk::kFalse; }
        bool isBoundaryClipping() const override { return false; }

    private:
        Impl& s_;
    };

    // A plan view of the world along the view direction; the eye system is the arbitrary-axis
    // system of the view direction.
    class Viewport : public AcGiViewport {
    public:
        explicit Viewport(Impl& s) : s_(s) {}
        // Model to world acts first, then world to eye, so the result follows the pushes in force
        // at the time of the call.
        void getModelToEyeTransform(AcGeMatrix3d& m) const override { m = worldToEye() * s_.modelToWorld(); }
        void getEyeToModelTransform(AcGeMatrix3d& m) const override {
            m = (worldToEye() * s_.modelToWorld()).inverse();
        }
        void getWorldToEyeTransform(AcGeMatrix3d& m) const override { m = worldToEye(); }
        void getEyeToWorldTransform(AcGeMatrix3d& m) const override { m = worldToEye().inverse(); }
        Adesk::Boolean isPerspective() const override { return Adesk::kFalse; }
        // The camera sits one view vector from the target at the origin; the default direction
        // puts it at (0, 0, 1).
        void getCameraLocation(AcGePoint3d& p) const override { p = AcGePoint3d::kOrigin + s_.viewDir; }
        void getCameraTarget(AcGePoint3d& p) const override { p = AcGePoint3d::kOrigin; }
        void getCameraUpVector(AcGeVector3d& v) const override {
            AcGeMatrix3d eye;
            eye.setToPlaneToWorld(s_.viewDir);
            // The up vector is the Y axis of the view plane's system, the same system worldToEye
            // uses, so the two agree.
            v = eye.getCsYAxis();
        }
        AcGeVector3d viewDir() const override { return s_.viewDir; }
        // Must stay the same number that ViewportDraw::isValidId accepts.
        Adesk::ULongPtr viewportId() const override { return 2; }
        Adesk::Int16 acadWindowId() const override { return 2; }
        // A fixed unit square; it doesn't depend on the view or on what was drawn.
        void getViewportDcCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const override {
            lowerLeft.set(0.0, 0.0);
            upperRight.set(1.0, 1.0);
        }

    private:
        // Built anew from viewDir on each call, so setViewDir takes effect at once and no stored
        // matrix can go stale.
        AcGeMatrix3d worldToEye() const {
            AcGeMatrix3d m;
            m.setToWorldToPlane(s_.viewDir);
            return m;
        }
        Impl& s_;
    };

    class World : public AcGiWorldDraw {
    public:
        explicit World(Impl& s) : s_(s) {}
        AcGiRegenType regenType() const override { return s_.regenType; }
        Adesk::Boolean regenAbort() const override { return s_.aborted(); }
        AcGiSubEntityTraits& subEntityTraits() const override { return s_.traitsObject(); }
        // Geometry has two geometry bases, and the cast chooses the one through which it is seen
        // as AcGiGeometry. ViewportDraw goes through the other, to the same object.
        AcGiGeometry* rawGeometry() const override { return static_cast<AcGiWorldGeometry*>(&s_.geometryObject()); }
        Adesk::Boolean isDragging() const override { return s_.dragging ? Adesk::kTrue : Adesk::kFalse; }
        AcGiContext* context() override { return &s_.contextObject(); }
        Adesk::UInt32 numberOfIsolines() const override { return 4; }
        AcGiWorldGeometry& geometry() const override { return s_.geometryObject(); }

    private:
        Impl& s_;
    };

    // Shares regen type, abort state, traits, context and geometry with World, and adds the
    // viewport. Drawing through either one counts toward the same abort limit.
    class ViewportDraw : public AcGiViewportDraw {
    public:
        explicit ViewportDraw(Impl& s) : s_(s) {}
        AcGiRegenType regenType() const override { return s_.regenType; }
        Adesk::Boolean regenAbort() const override { return s_.aborted(); }
        AcGiSubEntityTraits& subEntityTraits() const override { return s_.traitsObject(); }
        AcGiGeometry* rawGeometry() const override { return static_cast<AcGiViewportGeometry*>(&s_.geometryObject()); }
        Adesk::Boolean isDragging() const override { return s_.dragging ? Adesk::kTrue : Adesk::kFalse; }
        AcGiContext* context() override { return &s_.contextObject(); }
        Adesk::UInt32 numberOfIsolines() const override { return 4; }
        AcGiViewportGeometry& geometry() const override { return s_.geometryObject(); }
        AcGiViewport& viewport() const override { return s_.viewportObject(); }
        Adesk::UInt32 sequenceNumber() const override { return 0; }
        Adesk::Boolean isValidId(const Adesk::ULongPtr acgiId) const override { return acgiId == 2; }
        // A default id: the recorder's viewport has no object in the database.
        AcDbObjectId viewportObjectId() const override { return {}; }

    private:
        Impl& s_;
    };

    // The members get a reference to an Impl that is still being built. That works because their
    // constructors just store it. It also ties them to this address, so an Impl must not be copied
    // or moved.
    Impl()
        : traits_(*this), geometry_(*this), context_(*this), viewport_(*this), world_(*this), viewportDraw_(*this) {}

    Traits& traitsObject() { return traits_; }
    Geometry& geometryObject() { return geometry_; }
    Context& contextObject() { return context_; }
    Viewport& viewportObject() { return viewport_; }
    World& world() { return world_; }
    ViewportDraw& viewportDraw() { return viewportDraw_; }

private:
    // Declared after the nested classes because a member needs its complete type. The bodies above
    // can still call the accessors, since they are compiled as if the whole struct were known.
    Traits traits_;
    Geometry geometry_;
    Context context_;
    Viewport viewport_;
    World world_;
    ViewportDraw viewportDraw_;
};

DrawRecorder::DrawRecorder(AcDbDatabase* db) : impl_(std::make_unique<Impl>()) { impl_->db = db; }
// Defined here, where Impl is complete, because destroying the unique_ptr needs the full type.
DrawRecorder::~DrawRecorder() = default;

AcGiWorldDraw& DrawRecorder::worldDraw() { return impl_->world(); }
AcGiViewportDraw& DrawRecorder::viewportDraw() { return impl_->viewportDraw(); }
void DrawRecorder::setRegenType(AcGiRegenType type) { impl_->regenType = type; }
void DrawRecorder::setDragging(bool dragging) { impl_->dragging = dragging; }
void DrawRecorder::setViewDir(const AcGeVector3d& dir) { impl_->viewDir = dir; }
// The limit is compared with the whole list, so primitives of earlier entities count until clear
// is called.
void DrawRecorder::setAbortAfter(int primitives) { impl_->abortAfter = primitives; }

// Loads the entity's own properties as starting traits, lets it adjust them, then draws. Returns
// what worldDraw returned: false means the viewport pass ran as well, not that nothing was
// recorded. A null entity also gives false.
bool DrawRecorder::drawEntity(AcDbEntity* entity) {
    if (entity == nullptr) return false;
    Impl& s = *impl_;
    // The first entity's database is kept for later ones, even after clear, unless one was given
    // to the constructor.
    if (s.db == nullptr) s.db = entity->database();
    // Starts from defaults so that a marker, fill type or thickness set by the previous entity
    // doesn't carry over.
    s.traits = DrawTraits();
    s.traits.color = entity->colorIndex();
    s.traits.trueColor = entity->color();
    s.traits.layer = entity->layerId();
    s.traits.linetype = entity->linetypeId();
    s.traits.lineWeight = entity->lineWeight();
    s.traits.linetypeScale = entity->linetypeScale();
    // Comes after the properties are loaded, so whatever the entity sets here wins over them.
    entity->setAttributes(&s.traitsObject());
    const bool done = entity->worldDraw(&s.world());
    if (!done) entity->viewportDraw(&s.viewportDraw());
    return done;
}

// Refers to the live list: later drawing adds to it and clear empties it. The overload taking a
// kind returns copies, which stay as they were.
const std::vector<DrawPrimitive>& DrawRecorder::primitives() const { return impl_->primitives; }

std::vector<DrawPrimitive> DrawRecorder::primitives(DrawPrimitive::Kind kind) const {
    std::vector<DrawPrimitive> out;
    for (const DrawPrimitive& p : impl_->primitives)
        if (p.kind == kind) out.push_back(p);
    return out;
}

// Above zero after drawing means that some pushes were not popped; they stay in force for the next
// entity until clear.
int DrawRecorder::transformDepth() const { return static_cast<int>(impl_->stack.size()); }
int DrawRecorder::unbalancedPops() const { return impl_->unbalancedPops; }

// Resets what drawing has produced. The settings stay: database, regen type, dragging, view
// direction and abort limit, whose count starts again from an empty list.
void DrawRecorder::clear() {
    impl_->primitives.clear();
    impl_->stack.clear();
    impl_->unbalancedPops = 0;
    impl_->traits = DrawTraits();
}

}  // namespace aced
