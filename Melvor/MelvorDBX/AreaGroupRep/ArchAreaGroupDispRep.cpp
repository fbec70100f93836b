// The area-group representation as an object of the display system: its classes, filing, the
// places of its properties, grips, and the preparation and end of a draw.
#include "ArchAreaGroupDispRep.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGeContext.h"
#include "AcDbObjectPointer.h"
#include "AecDbZone.h"
#include "AecDispProps.h"
#include "ArchAreaGroupDispProps.h"
#include "archPartialSpace.h"

ACRX_DXF_DEFINE_MEMBERS(ArchAreaGroupDispRep, AecDbDispRep, 23, 3, 1, ARCH_AREA_GROUP_DISPREP,
                        MelvorDBX|Custom Application)

namespace {
// Given to the class definition below, so that a data carrier can be made from the runtime class
// that transientDataType returns.
AcRxObject* makeArchAreaGroupTData() { return new ArchAreaGroupTData(); }
}  // namespace

ACRX_DEFINE_MEMBERS_IMPL(ArchAreaGroupTData, AecDispRepTData, 0, 0, 1, makeArchAreaGroupTData, nullptr, nullptr)

Acad::ErrorStatus ArchAreaGroupDispRep::open(ArchAreaGroupDispRep*& rep, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased) {
    return aecOpenObject(rep, id, mode, openErased);
}

Acad::ErrorStatus ArchAreaGroupDispRep::openTrans(ArchAreaGroupDispRep*& rep, AcDbObjectId id, AcDb::OpenMode,
                                                  bool) {
    // The pointer is cleared before the id is judged, so the caller never keeps an old one; no
    // path here opens an object.
    rep = nullptr;
    return id.isNull() ? Acad::eNullObjectId : Acad::eInvalidInput;
}

Acad::ErrorStatus ArchAreaGroupDispRep::audit(AcDbAuditInfo* info) { return AecDbDispRep::audit(info); }

Acad::ErrorStatus ArchAreaGroupDispRep::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDispRep::dwgOutFields(filer); es != Acad::eOk) return es;
    // The version comes after the base's fields, so dwgInFields must let the base read first.
    filer->writeInt16(m_AecCurrentVersionArchAreaGroupDispRep);
    return filer->filerStatus();
}

Acad::ErrorStatus ArchAreaGroupDispRep::dwgInFields(AcDbDwgFiler* filer) {
    // Both scopes last until the return and so enclose the base's fields as well as the version.
    AecDbFilingScope scope(filer, this, ArchAreaGroupDispRep::desc());
    AecDbVersionScope versions(filer, this, ArchAreaGroupDispRep::desc());
    if (Acad::ErrorStatus es = AecDbDispRep::dwgInFields(filer); es != Acad::eOk) return es;
    Adesk::Int16 version = 0;
    if (filer->readInt16(&version) != Acad::eOk) return filer->filerStatus();
    setFiledVersion(ArchAreaGroupDispRep::desc(), version);
    // Tested before the Boolean is read, because what follows a newer version number is unknown.
    if (version > m_AecCurrentVersionArchAreaGroupDispRep) return Acad::eMakeMeProxy;
    // Version 29 still has the Boolean, version 30 does not. Leaving it unread would shift
    // whatever is read from the filer next.
    if (version >= m_AecBirthVersionArchAreaGroupDispRep && version < m_AecCurrentVersionArchAreaGroupDispRep) {
        Adesk::Boolean dropped = Adesk::kFalse;
        filer->readBoolean(&dropped);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus ArchAreaGroupDispRep::dxfOutFields(AcDbDxfFiler* filer) const {
    if (filer->filerType() == AcDb::kFileFiler) return Acad::eNotImplementedYet;
    return AecDbDispRep::dxfOutFields(filer);
}

Acad::ErrorStatus ArchAreaGroupDispRep::dxfInFields(AcDbDxfFiler* filer) {
    // Tested before the base reads, so a refused input changes nothing in the base's fields
    // through this call.
    if (!aecDxfEntryTest(filer)) return aecRefuseDxfIn(filer);
    return AecDbDispRep::dxfInFields(filer);
}

AcRxClass* ArchAreaGroupDispRep::worksWith() const { return AecDbZone::desc(); }

void ArchAreaGroupDispRep::viewTypeDisplayName(std::wstring& name) const { name = melvorText(8).GetString(); }

// preDraw casts the properties in force to this same class and gives up when the cast fails, so
// the two have to name one class.
AcRxClass* ArchAreaGroupDispRep::displayPropsClass() const { return ArchAreaGroupDispProps::desc(); }

// preDraw and postDraw cast their data to this class; with any other, preDraw returns 3.
AcRxClass* ArchAreaGroupDispRep::transientDataType() const { return ArchAreaGroupTData::desc(); }

void ArchAreaGroupDispRep::displayPropsLocations(AcDbObject* object, std::vector<AcDbObjectId>& ids,
                                                 std::vector<std::wstring>& names) const {
    // Ids and names are parallel lists, so each id needs its name at the same index. For an area
    // group the entries run from the object itself to its style. The results are appended, and
    // what the lists already hold stays.
    if (const AecDbZone* zone = AecDbZone::cast(object)) {
        ids.push_back(zone->objectId());
        names.emplace_back(AecDbZone::desc()->name());
        ids.push_back(zone->styleId());
        names.emplace_back(AecDbZoneStyle::desc()->name());
    } else if (AecDbZoneStyle::cast(object) != nullptr) {
        ids.push_back(object->objectId());
        names.emplace_back(AecDbZoneStyle::desc()->name());
    }
}

Acad::ErrorStatus ArchAreaGroupDispRep::getGripPoints(AcDbEntity* entity, AcGePoint3dArray&) const {
    // The properties are asked for as the framework does for every grip request; no grip follows.
    if (const AecDbEntity* aec = AecDbEntity::cast(entity)) {
        AcDbObjectPointer<AcDbObject> style;
        // An object without a style leaves the pointer unopened, and the properties are asked for
        // all the same. The pointer closes the style by itself on return.
        if (!aec->styleId().isNull()) style.open(aec->styleId(), AcDb::kForRead);
        AcDbObjectId propsId;
        aecDisplayPropsInForce(objectId(), entity, style, propsId);
    }
    return Acad::eOk;
}

Acad::ErrorStatus ArchAreaGroupDispRep::moveGripPointsAt(AcDbEntity*, const AcDbIntArray&,
                                                         const AcGeVector3d& offset) {
    // The length is measured against the global tolerance, so a tiny offset counts as zero too.
    return offset.isZeroLength(AcGeContext::gTol) ? Acad::eInvalidOffset : Acad::eOk;
}

int ArchAreaGroupDispRep::preDraw(AecStreamAcad* stream, AecDispRepTData* data) {
    auto* tdata = ArchAreaGroupTData::cast(data);
    if (tdata == nullptr || stream == nullptr) return 3;
    AecDbDispRep::preDraw(stream, data);
    // Cleared before anything can fail: postDraw closes every pointer that is not null, and one
    // left from an earlier draw would be closed again.
    tdata->style = nullptr;
    tdata->dispProps = nullptr;
    tdata->areaGroupProps = nullptr;
    // The stream's entity takes precedence; the one in the data serves only when the stream has
    // none.
    AcDbEntity* drawn = stream->entity() != nullptr ? stream->entity() : data->entity();
    tdata->areaGroup = AecDbZone::cast(drawn);
    if (tdata->areaGroup == nullptr) return 3;
    if (acdbOpenAcDbObject(tdata->style, tdata->areaGroup->styleId(), AcDb::kForRead) != Acad::eOk) {
        // Set back to null so that postDraw does not close a style that was never opened.
        tdata->style = nullptr;
        return 3;
    }
    tdata->stream = stream;
    AcDbObjectId propsId;
    // From here on a return of 3 leaves the style open, with its pointer kept in the data. It is
    // postDraw that closes it, so postDraw has to follow a failed preDraw as well.
    if (aecDisplayPropsInForce(objectId(), tdata->areaGroup, tdata->style, propsId) != Acad::eOk) return 3;
    if (aecOpenObject(tdata->dispProps, propsId, AcDb::kForRead) != Acad::eOk) return 3;
    // A second, typed pointer to the object just opened, not a second open. Only dispProps may be
    // closed.
    tdata->areaGroupProps = ArchAreaGroupDispProps::cast(tdata->dispProps);
    return tdata->areaGroupProps != nullptr ? 0 : 3;
}

int ArchAreaGroupDispRep::postDraw(AecStreamAcad* stream, AecDispRepTData* data) {
    if (auto* tdata = ArchAreaGroupTData::cast(data)) {
        // Each pointer is tested on its own, because preDraw may have stopped between opening the
        // style and the properties.
        if (tdata->dispProps != nullptr) tdata->dispProps->close();
        if (tdata->style != nullptr) tdata->style->close();
        // With the pointers cleared, a second call finds nothing to close.
        tdata->dispProps = nullptr;
        tdata->areaGroupProps = nullptr;
        tdata->style = nullptr;
    }
    // The base is called even when the data is of another class.
    return AecDbDispRep::postDraw(stream, data);
}

bool findDispRepIds(AcDbDatabase* db, AcRxClass* objectClass, const std::vector<AcRxClass*>& wantedClasses,
                    AcDbObjectIdArray& ids) {
    // Fetched once and walked again for each wanted class, so one representation can be the answer
    // to several of them.
    const std::vector<AcDbObjectId> candidates = aecRepsFor(db, objectClass);
    ids.setLogicalLength(0);
    for (AcRxClass* wanted : wantedClasses) {
        // Stays null when nothing matches and is appended all the same, so ids[i] belongs to
        // wantedClasses[i]. With two wanted classes of which only the second is present, the
        // result is a null id followed by the one found.
        AcDbObjectId found;
        for (const AcDbObjectId& id : candidates) {
            // The pointer closes the representation at the end of each pass. One that cannot be
            // opened is skipped, and a null wanted class matches nothing.
            AcDbObjectPointer<AecDbDispRep> rep(id, AcDb::kForRead);
            if (rep.openStatus() == Acad::eOk && wanted != nullptr && rep->isKindOf(wanted)) {
                found = id;
                break;
            }
        }
        ids.append(found);
    }
    return true;
}
