/*
 * Draws entities through display representations into a stream, and the kind of stream decides
 * what becomes of the output. aecDrawThroughReps walks the representations of the current top
 * view's set, and aecDrawThroughRep gathers style, display properties and door or window data for
 * one of them and runs its drawing calls. The stream carries the transform stack, the current
 * entity and the current component between those calls. One stream collects new entities, which
 * AecDbEntity::subExplode hands out; the other passes geometry on to AcGi during regeneration.
 */
#include "AecStream.h"

#include "AcDbLine.h"
#include "AcGiWorldDraw.h"
#include "AcDbSymbolTable.h"
#include "AecDbBase.h"
#include "AecDbOpening.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "acedsysvar.h"
#include "rxdict.h"
#include "adscodes.h"

// ---- stream ------------------------------------------------------------------------------

AecStreamAcad::AecStreamAcad(AcDbDatabase* db) : m_db(db) {}
AecStreamAcad::~AecStreamAcad() = default;

// The base stream refuses entities and segments and ignores markers; the derived streams supply
// the output.
bool AecStreamAcad::drawEntity(AcDbEntity*, bool) { return false; }
void AecStreamAcad::setSubEntityMarker(Adesk::LongPtr, bool) {}
bool AecStreamAcad::drawSegment(const AcGePoint3d&, const AcGePoint3d&) { return false; }

void AecStreamAcad::pushModelTransform(const AcGeMatrix3d& xform) {
    // Each entry holds the full product, so the top alone maps to the outermost coordinates. The
    // new transform applies first: with a move by 10 in x below and a scale by 2 pushed on it, x =
    // 3 becomes 6, then 16.
    m_transforms.push_back(currentTransform() * xform);
}

void AecStreamAcad::popModelTransform() {
    if (!m_transforms.empty()) m_transforms.pop_back();
}

// The reference points into the stack, so it holds only until the next push or pop.
const AcGeMatrix3d& AecStreamAcad::currentTransform() const {
    return m_transforms.empty() ? AcGeMatrix3d::kIdentity : m_transforms.back();
}

double AecStreamAcad::viewTwist() const {
    AcRxDictionary* services = acrxServiceDictionary;
    auto* service = services != nullptr ? AecViewTwistService::cast(services->at(kAecViewTwistService)) : nullptr;
    // Without a registered service of this class the twist counts as 0.
    return service != nullptr ? service->viewTwist() : 0.0;
}

double AecViewTwistService::viewTwist() const {
    resbuf rb{};
    // The value is read only once the call has succeeded and the type says that the union holds a
    // real.
    return acedGetVar(L"VIEWTWIST", &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 0.0;
}

void aecRegisterViewTwistService() {
    AcRxDictionary* services = acrxServiceDictionary;
    // A service already registered under this name is kept, so repeated calls do no harm.
    if (services == nullptr || services->at(kAecViewTwistService) != nullptr) return;
    services->atPut(kAecViewTwistService, new AecViewTwistService);
}

void AecStreamAcad::setCurrentComponent(const AecDispCompEnt* component) { m_component = component; }

// The component's layer wins over the entity's unless it is null or named "0". A layer that cannot
// be opened is not taken for "0", so its id is returned as it is.
AcDbObjectId AecStreamAcad::segmentLayer() const {
    const AcDbObjectId own = m_entity != nullptr ? m_entity->layerId() : AcDbObjectId();
    if (m_component == nullptr || m_component->layerId().isNull()) return own;
    // A component on layer "0" leaves the entity's layer.
    AcDbObject* layer = nullptr;
    bool zero = false;
    if (acdbOpenAcDbObject(layer, m_component->layerId(), AcDb::kForRead) == Acad::eOk) {
        if (auto* record = AcDbSymbolTableRecord::cast(layer); record != nullptr) {
            const ACHAR* name = nullptr;
            record->getName(name);
            // The second character must end the string, so "0" matches but "01" does not. The name
            // belongs to the record and is therefore compared before the close.
            zero = name != nullptr && name[0] == L'0' && name[1] == 0;
        }
        layer->close();
    }
    return zero ? own : m_component->layerId();
}

Adesk::UInt16 AecStreamAcad::segmentColor() const {
    // Unlike the layer, the component's color has no exception: it wins whenever a component is
    // set.
    if (m_component != nullptr) return m_component->colorIndex();
    return m_entity != nullptr ? m_entity->colorIndex() : 256;
}

// ---- explode -----------------------------------------------------------------------------

AecStreamObjExplode::AecStreamObjExplode(AcDbDatabase* db) : AecStreamAcad(db) {
    m_checksLayers = false;
    m_viewport.setNull();
}

AecStreamObjExplode::~AecStreamObjExplode() = default;

bool AecStreamObjExplode::drawSegment(const AcGePoint3d& from, const AcGePoint3d& to) {
    auto line = std::make_unique<AcDbLine>(currentTransform() * from, currentTransform() * to);
    // This copies layer and color along with the other properties, so it has to come before the
    // two calls that set them from the component.
    if (entity() != nullptr) line->setPropertiesFrom(entity());
    const AcDbObjectId layer = segmentLayer();
    if (!layer.isNull()) line->setLayer(layer);
    line->setColorIndex(segmentColor());
    m_made.push_back(std::move(line));
    return true;
}

bool AecStreamObjExplode::drawEntity(AcDbEntity* drawn, bool) {
    if (drawn == nullptr) return false;
    AcDbEntity* copy = nullptr;
    // Either way a copy is transformed and the drawn entity stays as it was. When no transformed
    // copy is to be had, a clone is transformed in place, and it is deleted if it refuses the
    // transform.
    if (drawn->getTransformedCopy(currentTransform(), copy) != Acad::eOk || copy == nullptr) {
        copy = AcDbEntity::cast(drawn->clone());
        if (copy == nullptr) return false;
        if (copy->transformBy(currentTransform()) != Acad::eOk) {
            delete copy;
            return false;
        }
    }
    m_made.emplace_back(copy);
    return true;
}

// Ownership passes to the caller and the stream is left empty, so a second call returns nothing.
// Entities that are not taken are deleted with the stream.
std::vector<AcDbEntity*> AecStreamObjExplode::takeEntities() {
    std::vector<AcDbEntity*> out;
    for (auto& e : m_made) out.push_back(e.release());
    m_made.clear();
    return out;
}

// ---- regeneration ------------------------------------------------------------------------

AecStreamWorldDraw::AecStreamWorldDraw(AcDbDatabase* db, AcGiWorldDraw* mode) : AecStreamAcad(db), m_mode(mode) {}

AecStreamWorldDraw::~AecStreamWorldDraw() = default;

bool AecStreamWorldDraw::drawSegment(const AcGePoint3d& from, const AcGePoint3d& to) {
    if (m_mode == nullptr) return false;
    // The points are transformed here because nothing is pushed on the geometry; drawEntity pushes
    // the transform instead, since the entity issues its own coordinates.
    const AcGePoint3d points[2] = {currentTransform() * from, currentTransform() * to};
    m_mode->geometry().polyline(2, points);
    ++m_drawn;
    return true;
}

bool AecStreamWorldDraw::drawEntity(AcDbEntity* entity, bool) {
    if (m_mode == nullptr || entity == nullptr) return false;
    m_mode->geometry().pushModelTransform(currentTransform());
    entity->worldDraw(m_mode);
    m_mode->geometry().popModelTransform();
    ++m_drawn;
    return true;
}

bool AecStreamWorldDraw::isAborted() const { return m_mode != nullptr && m_mode->regenAbort(); }

// ---- framework ---------------------------------------------------------------------------

namespace {

template <class T>
void closeIfOpen(T*& object) {
    if (object != nullptr) object->close();
    object = nullptr;
}

}  // namespace

int aecDrawThroughReps(AecStreamAcad* stream, AcDbEntity* entity) {
    if (stream == nullptr || entity == nullptr) return 0;
    // An entity that is not in a database is drawn with the display settings of the stream's
    // database.
    AcDbDatabase* db = entity->database() != nullptr ? entity->database() : stream->database();
    AcDbObjectId setId;
    if (aecCurrentTopViewSet(db, setId) != Acad::eOk) return 0;
    std::vector<AcDbObjectId> reps;
    {
        AecDbDispSet* set = nullptr;
        if (aecOpenObject(set, setId, AcDb::kForRead) != Acad::eOk) return 0;
        // The ids are copied so that the set can be closed before any representation draws.
        for (int i = 0; i < set->repCount(); ++i) reps.push_back(set->repAt(i));
        set->close();
    }
    int drew = 0;
    for (const AcDbObjectId& repId : reps) {
        AecDbDispRep* rep = nullptr;
        if (aecOpenObject(rep, repId, AcDb::kForRead) != Acad::eOk) continue;
        // The result counts representations that got as far as draw, not the segments they made.
        if (aecDrawThroughRep(stream, rep, repId, entity)) ++drew;
        rep->close();
    }
    return drew;
}

bool aecDrawThroughRep(AecStreamAcad* stream, AecDbDispRep* rep, AcDbObjectId repId, AcDbEntity* entity) {
    if (stream == nullptr || rep == nullptr || entity == nullptr) return false;
    AcRxClass* works = rep->worksWith();
    AcRxClass* dataClass = rep->transientDataType();
    AcRxObject* made = works != nullptr && entity->isKindOf(works) && dataClass != nullptr ? dataClass->create() : nullptr;
    std::unique_ptr<AecDispRepTData> data(AecDispRepTData::cast(made));
    // When the created object is of another class, the cast gives null and the smart pointer owns
    // nothing, so the object is deleted by hand.
    if (!data) {
        delete made;
        return false;
    }
    const AcDbObjectId styleId = AecDbEntity::cast(entity) != nullptr ? AecDbEntity::cast(entity)->styleId() : AcDbObjectId();
    // Kept for the end, so that a nested call on the same stream gives the outer entity back.
    AcDbEntity* const previousEntity = stream->entity();
    stream->setEntity(entity);
    data->setEntity(entity);
    AcDbObject* style = nullptr;
    if (!styleId.isNull()) acdbOpenAcDbObject(style, styleId, AcDb::kForRead);
    data->setStyle(style);
    AecDbDispProps* props = nullptr;
    AcDbObjectId propsId;
    if (aecDisplayPropsInForce(repId, entity, style, propsId) == Acad::eOk) aecOpenObject(props, propsId, AcDb::kForRead);
    data->setDisplayProps(props);
    // Doors and windows hand their display data (frame sizes, leaves) to the representation.
    AecDoorDisplayData doorData;
    AecWindowDisplayData windowData;
    if (const AecDbDoor* door = AecDbDoor::cast(entity)) {
        doorData = door->displayData();
        data->setDoorDisplayData(&doorData);
    } else if (const AecDbWindow* window = AecDbWindow::cast(entity)) {
        windowData = window->displayData();
        data->setWindowDisplayData(&windowData);
    }
    const bool pushed = rep->drawsInObjectCoordinates();
    // Such a representation draws relative to the entity, so the entity's coordinate system goes
    // on the stack; the matching pop follows postDraw.
    if (pushed) {
        AcGeMatrix3d ecs;
        entity->getEcs(ecs);
        stream->pushModelTransform(ecs);
    }
    bool drew = false;
    // A nonzero result skips draw, yet postDraw still runs and the function returns false.
    if (rep->preDraw(stream, data.get()) == 0) {
        rep->draw(stream, data.get());
        drew = true;
    }
    rep->postDraw(stream, data.get());
    if (pushed) stream->popModelTransform();
    stream->resetCurrentComponent();
    // The framework closes what it opened itself.
    closeIfOpen(props);
    closeIfOpen(style);
    stream->setEntity(previousEntity);
    return drew;
}

// ---- AEC entities ------------------------------------------------------------------------

void AecDbEntity::propertyDataChanged() {
    assertWriteEnabled();
    recordGraphicsModified(true);
}

Acad::ErrorStatus AecDbEntity::subExplode(AcDbVoidPtrArray& entitySet) const {
    AecStreamObjExplode stream(database());
    aecDrawThroughReps(&stream, const_cast<AecDbEntity*>(this));
    const std::vector<AcDbEntity*> made = stream.takeEntities();
    // The outcome is judged by the entities made, since a representation can run without drawing
    // anything. The pointers appended below belong to the caller.
    if (made.empty()) return Acad::eNotApplicable;
    for (AcDbEntity* e : made) entitySet.append(e);
    return Acad::eOk;
}
