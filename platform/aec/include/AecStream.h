// Drawing through display representations: the transient data a representation carries from
// preDraw through draw to postDraw, and the drawing stream it draws into.
//
// For an entity, the framework takes each representation of the current configuration's top
// view set (view (0,0,1)) that works with the entity's class, makes the representation's
// transient data {entity, its style open for read, the properties in force (or none), door or
// window display data}, and calls preDraw; draw only when preDraw answered 0; postDraw always.
// Then it closes what it opened itself (style and properties) and deletes the data.
//
// The stream draws segments (in model coordinates: the pushed transforms apply) on the current
// component's layer (a component on layer "0" or without one leaves the entity's) and colour,
// and copies of entities that keep their own properties. "AecStreamObjExplode" keeps what is
// drawn as new LINE entities and entity copies for EXPLODE.
#pragma once

#include <memory>
#include <vector>

#include "AcDbEntity.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "rxobject.h"
#include "rxservice.h"

class AcDbDatabase;
class AcDbObject;
class AecDbDispProps;
class AecDbDispRep;
class AecDispCompEnt;

// Display data of doors and windows, filled in by the openings (opaque here).
struct AecDoorDisplayData;
struct AecWindowDisplayData;

class AecDispRepTData : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AecDispRepTData);
    AecDispRepTData() = default;
    AecDispRepTData(const AecDispRepTData&) = default;
    AecDispRepTData& operator=(const AecDispRepTData&) = default;
    ~AecDispRepTData() override = default;

    AcDbEntity* entity() const { return m_entity; }
    void setEntity(AcDbEntity* entity) { m_entity = entity; }
    // The entity's style, open for read while the entity is drawn (none when it has none).
    AcDbObject* style() const { return m_style; }
    void setStyle(AcDbObject* style) { m_style = style; }
    // The display properties in force, open for read (none when none was found).
    AecDbDispProps* displayProps() const { return m_props; }
    void setDisplayProps(AecDbDispProps* props) { m_props = props; }
    AecDoorDisplayData* doorDisplayData() const { return m_door; }
    void setDoorDisplayData(AecDoorDisplayData* data) { m_door = data; }
    AecWindowDisplayData* windowDisplayData() const { return m_window; }
    void setWindowDisplayData(AecWindowDisplayData* data) { m_window = data; }

private:
    AcDbEntity* m_entity = nullptr;
    AcDbObject* m_style = nullptr;
    AecDbDispProps* m_props = nullptr;
    AecDoorDisplayData* m_door = nullptr;
    AecWindowDisplayData* m_window = nullptr;
};

class AecStreamAcad : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AecStreamAcad);
    explicit AecStreamAcad(AcDbDatabase* db = nullptr);
    ~AecStreamAcad() override;
    AecStreamAcad(const AecStreamAcad&) = delete;
    AecStreamAcad& operator=(const AecStreamAcad&) = delete;

    // The slots a derived stream may answer itself, in this order.
    // Draws a copy of the entity (it stays the caller's); true when drawn.
    virtual bool drawEntity(AcDbEntity* entity, bool flag = false);
    // Sets the sub-entity marker of what follows (nothing by default).
    virtual void setSubEntityMarker(Adesk::LongPtr marker, bool flag);
    virtual bool wantsTexts() const { return true; }
    virtual bool wantsBlocks() const { return true; }
    virtual bool wantsHatches() const { return true; }
    // True when drawing for a plan view: the first state flag set, the second clear.
    virtual bool isPlanView() const { return m_planView && !m_modelView; }
    virtual AcGiWorldDraw* worldDraw() const { return nullptr; }
    virtual AcGiViewportDraw* viewportDraw() const { return nullptr; }
    virtual double deviation() const { return 0.5; }
    virtual double scale() const { return 1.0; }
    // A switch of the AEC model kept for the representations; it changes nothing here.
    virtual bool aecSetting() const { return m_aecSetting; }
    virtual void setAecSetting(bool on) { m_aecSetting = on; }
    virtual bool isStandard() const { return true; }
    virtual bool isExploding() const { return false; }
    virtual bool isDragging() const { return false; }

    // Draws a segment in model coordinates on the current component's traits.
    virtual bool drawSegment(const AcGePoint3d& from, const AcGePoint3d& to);

    // The entity being drawn.
    AcDbEntity* entity() const { return m_entity; }
    void setEntity(AcDbEntity* entity) { m_entity = entity; }
    AcDbDatabase* database() const { return m_db; }

    // Model transforms: push multiplies onto the current one.
    void pushModelTransform(const AcGeMatrix3d& xform);
    void popModelTransform();
    const AcGeMatrix3d& currentTransform() const;
    // A second transformation and the conversion of directions: both the identity here.
    AcGeMatrix3d secondTransform() const { return AcGeMatrix3d::kIdentity; }
    AcGeVector3d convertDirection(const AcGeVector3d& v) const { return v; }
    // The view twist, as the "AecViewTwist" drawing service answers it (0 without the service).
    double viewTwist() const;

    // The component segments take their layer and colour from; reset: the entity's own.
    void setCurrentComponent(const AecDispCompEnt* component);
    void resetCurrentComponent() { setCurrentComponent(nullptr); }
    const AecDispCompEnt* currentComponent() const { return m_component; }
    // The layer and colour a segment gets now.
    AcDbObjectId segmentLayer() const;
    Adesk::UInt16 segmentColor() const;

    AcDbObjectId viewportId() const { return m_viewport; }
    bool checksLayers() const { return m_checksLayers; }
    // True when the drawing should stop (never here; a regeneration's stream asks its host).
    virtual bool isAborted() const { return false; }

protected:
    AcDbObjectId m_viewport;
    bool m_checksLayers = true;
    bool m_planView = true;
    bool m_modelView = false;

private:
    AcDbDatabase* m_db;
    AcDbEntity* m_entity = nullptr;
    std::vector<AcGeMatrix3d> m_transforms;
    const AecDispCompEnt* m_component = nullptr;
    bool m_aecSetting = false;
};

// The stream of EXPLODE: segments become LINE entities on the segment's layer and colour, copies
// of entities are kept (transformed into world coordinates). No viewport, no layer check.
class AecStreamObjExplode : public AecStreamAcad {
public:
    ACRX_DECLARE_MEMBERS(AecStreamObjExplode);
    explicit AecStreamObjExplode(AcDbDatabase* db);
    ~AecStreamObjExplode() override;

    bool drawEntity(AcDbEntity* entity, bool flag = false) override;
    bool drawSegment(const AcGePoint3d& from, const AcGePoint3d& to) override;
    bool isExploding() const override { return true; }

    // Hands over the entities made (the caller owns them).
    std::vector<AcDbEntity*> takeEntities();

private:
    std::vector<std::unique_ptr<AcDbEntity>> m_made;
};

// The stream of a regeneration: representations draw into the host's world draw (worldDraw()),
// with the stream's model transforms pushed on its geometry; segments go there as lines.
// Counts what was drawn.
class AecStreamWorldDraw : public AecStreamAcad {
public:
    ACRX_DECLARE_MEMBERS(AecStreamWorldDraw);
    AecStreamWorldDraw(AcDbDatabase* db, AcGiWorldDraw* mode);
    ~AecStreamWorldDraw() override;

    AcGiWorldDraw* worldDraw() const override { return m_mode; }
    // The entity draws itself into the world draw under the stream's model transform.
    bool drawEntity(AcDbEntity* entity, bool flag = false) override;
    bool drawSegment(const AcGePoint3d& from, const AcGePoint3d& to) override;
    bool isAborted() const override;
    // What representations drew (segments and views).
    int drawnCount() const { return m_drawn; }
    void countDrawn() { ++m_drawn; }

private:
    AcGiWorldDraw* m_mode;
    int m_drawn = 0;
};

// Draws the entity into the stream through each representation of the current top view set
// that works with its class; the number of representations whose draw ran.
int aecDrawThroughReps(AecStreamAcad* stream, AcDbEntity* entity);
// Draws the entity into the stream through the one rep (open for read; `repId` its id) as
// aecDrawThroughReps does for each rep: the transient data, the properties in force, the
// entity's coordinate system; false when the rep does not work with the entity's class or its
// preDraw refused. Representations use it to draw an entity into a stream of their own (grips).
bool aecDrawThroughRep(AecStreamAcad* stream, AecDbDispRep* rep, AcDbObjectId repId, AcDbEntity* entity);

// The AEC drawing service that answers the current view's twist angle (VIEWTWIST). The AEC base
// module registers it in the "ServiceDictionary" under "AecViewTwist" when its services start.
class AecViewTwistService : public AcRxService {
public:
    ACRX_DECLARE_MEMBERS(AecViewTwistService);
    virtual double viewTwist() const;
};

inline constexpr const ACHAR* kAecViewTwistService = L"AecViewTwist";

// Registers the service once; later calls keep the one registered.
void aecRegisterViewTwistService();
