/*
 * Gathers model-space objects into one list kept for the whole application, then picks out those
 * that lie in named zones of a shell drawing. The collect functions append to that list and never
 * empty it, so a caller clears it before a new run. Each entry holds the object's id, class,
 * handle and, when collected by layer prefix, the points that stand for it; the zone test reads
 * those points instead of opening the objects again. The zone test needs the shell's top area
 * group, which the root check finds and stores when none is held.
 */
#include "MelvorTransfer.h"

#include <cstdlib>
#include <cwchar>

#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcDbRotatedDimension.h"
#include "AecDbMvBlock.h"
#include "AecDbZone.h"
#include "AecGe.h"
#include "MelvorDrawingUtils.h"
#include "MelvorGeometry.h"
#include "MelvorMerchandising.h"
#include "QuorvelSpacePrefs.h"
#include "KavrinNewObjectMsg.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZubDbHelpers.h"
#include "afxmsgbox.h"

namespace {

// Compared with wcscmp, so the name of the root must match in case and spacing too.
constexpr const wchar_t* kShellRootName = L"Gross Floor Area";
// The equal-point distance of the shell drawing while zones are tested.
constexpr double kShellEqualPoint = 0.1;

// A function-local static, made on first use and shared by every function here that reads or fills
// the list.
CTransObjectList& transferList() {
    static CTransObjectList list;
    return list;
}

AcDbDatabase* orWorking(AcDbDatabase* database) {
    return database != nullptr ? database : acdbHostApplicationServices()->workingDatabase();
}

// Returns a copy of the ids, so the model space is closed again before the callers open the
// entities one by one. A null database or a model space that does not open gives an empty list.
std::vector<AcDbObjectId> modelSpaceEntities(AcDbDatabase* database) {
    if (database == nullptr) return {};
    AcDbObjectPointer<AcDbBlockTableRecord> model(database->modelSpaceId(), AcDb::kForRead);
    if (model.openStatus() != Acad::eOk) return {};
    return model->entityIds();
}

// layer() returns a string the caller must release, so it is copied into the CString first and
// then freed.
CString layerOf(const AcDbEntity& entity) {
    ACHAR* layer = entity.layer();
    CString name(layer != nullptr ? layer : L"");
    std::free(layer);
    return name;
}

// Fills in identity only; the points stay empty unless the caller adds them through
// referencePoints.
std::unique_ptr<CTransObject> transObjectOf(const AcDbEntity& entity) {
    auto object = std::make_unique<CTransObject>();
    object->object = entity.objectId();
    object->className = entity.isA()->name();
    // Room for the 16 hexadecimal digits of a 64-bit handle and the closing null.
    ACHAR handle[17] = {};
    entity.objectId().handle().getIntoAsciiBuffer(handle);
    object->handle = handle;
    return object;
}

// The points that stand for the entity; false when it has none to offer.
bool referencePoints(const AcDbEntity& entity, std::vector<AcGePoint3d>& points) {
    // The specific classes are tried first, because the last branch would take any entity that has
    // extents and reduce it to its centre.
    if (const auto* mvBlock = AecDbMvBlockRef::cast(&entity)) {
        points.push_back(mvBlock->location());
    } else if (const auto* reference = AcDbBlockReference::cast(&entity)) {
        points.push_back(reference->position());
    } else if (const auto* line = AcDbLine::cast(&entity)) {
        // A line is judged by its start alone, so one that begins in a zone and ends outside it
        // still counts as lying in that zone.
        points.push_back(line->startPoint());
    } else if (const auto* polyline = AcDbPolyline::cast(&entity)) {
        // Every vertex is kept, so a polyline belongs to a zone only when all its corners do.
        for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
            AcGePoint3d vertex;
            if (polyline->getPointAt(i, vertex) == Acad::eOk) points.push_back(vertex);
        }
    } else if (const auto* dimension = AcDbRotatedDimension::cast(&entity)) {
        points.push_back(dimension->xLine1Point());
    } else {
        // The centre of the bounding box stands for any other entity: extents from (0,0,0) to
        // (4,2,0) give the point (2,1,0). Without extents the entity has no point and the caller
        // leaves it out.
        AcDbExtents extents;
        if (entity.getGeomExtents(extents) != Acad::eOk) return false;
        points.push_back(extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0);
    }
    return true;
}

// Every reference point in plan lies inside or on one of the outlines.
bool liesIn(const CTransObject& object, const AecGeRingArray& outlines, double tolerance) {
    // Each point may lie in a different outline. With one point in the first ring and another in
    // the second, the object still counts; a single point outside all rings rejects it. The height
    // is dropped, so only the plan position matters.
    for (const AcGePoint3d& point : object.points) {
        const AcGePoint2d plan(point.x, point.y);
        bool inside = false;
        for (const AecGeRing& outline : outlines) {
            const AecGePointLocation where = outline.pointLocation(plan, tolerance);
            if (where == kAecGeInside || where == kAecGeOnBoundary) {
                inside = true;
                break;
            }
        }
        if (!inside) return false;
    }
    return true;
}

// The border layer of the settings made sure of in the drawing; null when a setting is missing.
AcDbObjectId borderLayer(AcDbDatabase* database) {
    // Both values come from the merchandising settings. The colour is stored as text and read as a
    // decimal number, so "10" becomes colour 10.
    CString name, colour;
    if (!getMerchandisingValue(kMerchLayerBorders, name) || !getMerchandisingValue(kMerchColourBorders, colour))
        return {};
    return ensureLayer(name, static_cast<int>(std::wcstol(colour.GetString(), nullptr, 10)), L"CONTINUOUS", false,
                       database);
}

// The spaces application lists the area groups of the drawings it watches; a drawing read aside
// is watched for the time of a query.
class ScopedAreaGroupWatcher {
public:
    // A null answer from ZUB_GetAllAreaGroups means the drawing is not watched yet; only then is a
    // watcher made. A drawing that was already watched keeps its watcher, since the destructor
    // removes only what this object made.
    explicit ScopedAreaGroupWatcher(AcDbDatabase* database) : m_database(database) {
        std::unique_ptr<AcDbObjectIdArray> known(ZUB_GetAllAreaGroups(database));
        if (known) return;
        ensureAreaGroupWatcher(database);
        m_made = true;
    }
    ~ScopedAreaGroupWatcher() {
        if (m_made) deleteAreaGroupWatcher(m_database);
    }
    // Not copyable, because a second copy would remove the same watcher again.
    ScopedAreaGroupWatcher(const ScopedAreaGroupWatcher&) = delete;
    ScopedAreaGroupWatcher& operator=(const ScopedAreaGroupWatcher&) = delete;

private:
    AcDbDatabase* m_database;
    bool m_made = false;
};

void showFormatted(const wchar_t* format, const wchar_t* value) {
    CString message;
    message.Format(format, value);
    AfxMessageBox(message, MB_OK);
}

}  // namespace

const CTransObjectList& transObjects() { return transferList(); }

void clearTransObjects() { transferList().clear(); }

void appendTransObjectIds(AcDbObjectIdArray& ids) {
    for (const auto& object : transferList()) ids.append(object->object);
}

// Compares only as many characters as the prefix has, so the prefix "KORVA_" takes an object on
// "korva_regal", and an empty prefix takes every layer. The prefix must not be null. The result is
// the length of the whole list, which includes entries from earlier calls.
int collectTransObjects(AcDbDatabase* database, const wchar_t* layerPrefix) {
    CTransObjectList& list = transferList();
    const size_t prefixLength = std::wcslen(layerPrefix);
    for (const AcDbObjectId& id : modelSpaceEntities(orWorking(database))) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) continue;
        if (::wcsncasecmp(layerOf(*entity).GetString(), layerPrefix, prefixLength) != 0) continue;
        auto object = transObjectOf(*entity);
        // Compared by exact class name, before any points are worked out.
        if (object->className == L"AecDbZone" || object->className == L"AecDbSpace") continue;
        if (!referencePoints(*entity, object->points)) continue;
        list.push_back(std::move(object));
    }
    return static_cast<int>(list.size());
}

int collectEntitiesOffLayer(AcDbDatabase* database, const wchar_t* layerName) {
    CTransObjectList& list = transferList();
    for (const AcDbObjectId& id : modelSpaceEntities(orWorking(database))) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) continue;
        if (::wcscasecmp(layerOf(*entity).GetString(), layerName) == 0) continue;
        list.push_back(transObjectOf(*entity));
    }
    return static_cast<int>(list.size());
}

// The caller fills the transfer list first and gets ids of two kinds back in one array: objects
// from the list, followed for each zone by its new border polylines. An object whose points fit
// two of the named zones is appended twice.
bool collectObjectsInZones(AcDbDatabase* shell, const std::vector<CString>& zoneNames, AcDbObjectIdArray& ids) {
    const AcDbObjectId top = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, shell);
    if (top.isNull()) return false;
    const AcDbObjectId layer = borderLayer(shell);
    // The tolerance is set in the shell drawing and then read back, so the point test works with
    // the value that drawing really holds.
    AecGeTol::setEqualPoint(shell, kShellEqualPoint);
    const double tolerance = AecGeTol::equalPoint(shell);
    for (const CString& zoneName : zoneNames) {
        AcDbObjectId zoneId;
        if (!findAreaGroupByName(zoneName, top, zoneId)) {
            showFormatted(L"Die Zone '%s' konnte in der Zeichnung des Baukörpers nicht gefunden werden!", zoneName);
            continue;
        }
        AecGeRingArray outlines, holes;
        {
            // The zone is open only while its rings are read; it is closed again before border
            // polylines are added to the same drawing.
            AcDbObjectPointer<AecDbZone> zone(zoneId, AcDb::kForRead);
            if (zone.openStatus() != Acad::eOk) continue;
            splitAreaGroupRings(zone.object(), outlines, holes);
        }
        if (!outlines.empty()) {
            for (const auto& object : transferList())
                if (liesIn(*object, outlines, tolerance)) ids.append(object->object);
        }
        for (const AecGeRing& outline : outlines) {
            auto* border = new AcDbPolyline;
            ringToClosedPolyline(outline, *border);
            // The working drawing's defaults are not the shell drawing's.
            border->setDatabaseDefaults(shell);
            // Set after the defaults, which would otherwise put the polyline on the drawing's
            // current layer.
            if (!layer.isNull()) border->setLayer(layer);
            AcDbObjectId borderId;
            if (InDenModelSpace(borderId, border, shell) == 0) continue;  // it has discarded the polyline
            // Once added, the polyline belongs to the drawing and must be closed, not deleted;
            // from here on it is known by its id.
            border->close();
            ids.append(borderId);
        }
    }
    return true;
}

bool checkShellRootAreaGroup(AcDbDatabase* shell) {
    const AcDbObjectId top = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, shell);
    if (top.isNull()) {
        AcDbObjectIdArray roots;
        // Must live until the roots have been read, because getAllRoots relies on the drawing
        // being watched.
        const ScopedAreaGroupWatcher watcher(shell);
        if (ZUB_CAecAreaGroup::getAllRoots(roots, shell) == 0) {
            AfxMessageBox(L"Die Flächengruppen in der Baukörper-Zeichnung konnten nicht gelesen werden!", MB_OK);
            return false;
        }
        for (int i = 0; i < roots.length(); ++i) {
            AcDbObjectPointer<AecDbZone> root(roots[i], AcDb::kForRead);
            if (root.openStatus() != Acad::eOk || std::wcscmp(root->name(), kShellRootName) != 0) continue;
            // Closed before its id is stored, so the root is not held open while the shell's
            // settings are written.
            root.close();
            QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, roots[i], shell);
            return true;
        }
        showFormatted(L"In der Zeichnug des Baukörpers konnte die Zone (Flächengruppe) '%s' nicht gefunden werden!",
                      kShellRootName);
        return false;
    }
    AcDbObjectPointer<AcDbObject> object(top, AcDb::kForRead);
    if (object.openStatus() != Acad::eOk) {
        showFormatted(L"In der Zeichnug des Baukörpers konnte die oberste Flächengruppe (%s) nicht geöffnet werden",
                      kShellRootName);
        return false;
    }
    // A stored top group of the right class must still bear the expected name; a differing one is
    // reported and not replaced.
    if (const AecDbZone* zone = AecDbZone::cast(object.object())) {
        if (std::wcscmp(zone->name(), kShellRootName) == 0) return true;
        showFormatted(L"Die oberste Flächengruppe, die derzeit zugeordnet ist, hat nicht die Bezeichnung '%s'",
                      kShellRootName);
        return false;
    }
    // An object of this class is not an AecDbZone, so the cast above gave null; the user is asked
    // to convert the drawing first.
    if (std::wcscmp(object->isA()->name(), L"AecDbAreaGroup") == 0)
        AfxMessageBox(L"Die Zeichnung für den Baukörper wurde nicht mit ADT 2007/2008 estellt! Bitte vorher konvertieren!",
                      MB_OK);
    else
        AfxMessageBox(L"Ein unbekanntes Problem ist aufgetreten, versuchen Sie zuerst, die Zeichnung des Baukörpers zu "
                      L"öffnen!",
                      MB_OK);
    return false;
}
