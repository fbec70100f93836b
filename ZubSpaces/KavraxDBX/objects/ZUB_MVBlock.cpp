/*
 * Builds multi-view block definitions from up to three stamp block names, places references to
 * them, and reads, edits, links and measures those references. create() leaves a definition id
 * that a reference wrapper copies when it is constructed; insertAt() then yields the reference id
 * on which the remaining reference methods work. The scale index 0 to 2 ties the parts together:
 * it picks the block name, the representation class, the stored offset and the factor used in
 * measuring. The wrappers keep ids and a drawing pointer rather than open objects, so each call
 * opens what it needs and closes it again.
 */
#include "ZUB_MVBlock.h"

#include <memory>
#include <utility>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecDisplay.h"
#include "ArchDbDispRepMvRef.h"
#include "PDB_Error.h"
#include "detail/ZubCheck.h"
#include "QuorvelReactors.h"
#include "QuorvelSpaceBase.h"
#include "ZUB_CBlockAttrib.h"
#include "ZUB_CBlockRefInsert.h"
#include "ZubDbHelpers.h"
#include "ZubPlaneMath.h"
#include "ZubSpacesUtil.h"
#include "adsdef.h"

namespace {

// The block names, the representation classes and the offsets of the back link are all indexed 0
// to 2. A different count needs matching table entries and changes the layout of the xdata
// written.
constexpr int kScaleCount = 3;
constexpr double kScaleFactors[kScaleCount] = {50.0, 100.0, 200.0};

AcDbDatabase* orWorking(AcDbDatabase* db) { return db != nullptr ? db : ZUB_getPointerToCurrentDatabase(); }

// The back link: 1001 "KAVRIN", 1002 "{", 1005 handle, three 1010 offsets, 1002 "}".
resbuf* backLink(const CString& handle, const AcGeVector3d (&offsets)[kScaleCount]) {
    // The caller owns the returned chain and releases it with acutRelRb. Null means that not even
    // the opening part could be allocated.
    resbuf* head = acutBuildList(AcDb::kDxfRegAppName, L"KAVRIN", AcDb::kDxfXdControlString, L"{",
                                 AcDb::kDxfXdHandle, handle.GetString(), 0);
    if (head == nullptr) return nullptr;
    resbuf* tail = head;
    while (tail->rbnext != nullptr) tail = tail->rbnext;
    // The offsets carry no index of their own: their order in the chain is what ties each one to
    // its scale.
    for (const AcGeVector3d& v : offsets) {
        tail->rbnext = acutNewRb(AcDb::kDxfXdXCoord);
        // tail still points at the last good node here, so the closing brace below is hung on it
        // and the braces stay paired.
        if (tail->rbnext == nullptr) break;
        tail = tail->rbnext;
        tail->resval.rpoint[0] = v.x;
        tail->resval.rpoint[1] = v.y;
        tail->resval.rpoint[2] = v.z;
    }
    if (tail != nullptr) tail->rbnext = acutBuildList(AcDb::kDxfXdControlString, L"}", 0);
    return head;
}

}  // namespace

// ---- definitions -------------------------------------------------------------------------------

struct ZUB_CMvBLockDef::Dictionary {
    AcDbDatabase* db = nullptr;
};

ZUB_CMvBLockDef::ZUB_CMvBLockDef() : ZUB_CMvBLockDef(CString(), nullptr) {}

// orWorking() runs in the initialiser list, so the body already tests the resolved drawing.
// Without one no Dictionary is made and bInitOk stays 0, which makes exists() and create() return
// 0 before they touch the pointer.
ZUB_CMvBLockDef::ZUB_CMvBLockDef(const CString& defName, AcDbDatabase* db)
    : name(defName), m_database(orWorking(db)) {
    if (m_database != nullptr) {
        dictionary = std::make_shared<Dictionary>();
        dictionary->db = m_database;
    }
    bInitOk = dictionary ? 1 : 0;
}

// Copies share the Dictionary but hold their own name and idBlockDef, so a later create() on one
// copy does not show in the other.
ZUB_CMvBLockDef::ZUB_CMvBLockDef(const ZUB_CMvBLockDef& other) = default;
ZUB_CMvBLockDef& ZUB_CMvBLockDef::operator=(const ZUB_CMvBLockDef& other) = default;
ZUB_CMvBLockDef::~ZUB_CMvBLockDef() = default;

// Leaves name and idBlockDef alone: a 1 from here does not prepare the wrapper for a reference,
// create() does.
int ZUB_CMvBLockDef::exists(const CString& defName) {
    if (bInitOk == 0) return 0;
    AcDbObjectId id;
    return aecFindMvBlockDef(dictionary->db, defName.GetString(), id) == Acad::eOk ? 1 : 0;
}

int ZUB_CMvBLockDef::getIndexCurScaleKavrin() { return ArchDbDispRepMvRef::currentScaleIndex(); }

// Sorts the ids into slots by scale index first and copies the slots out afterwards, so success
// gives three entries whatever order the representations came in. If two report the same index,
// the later one wins.
int ZUB_CMvBLockDef::buildUpDispRepArrayForKavrin(AcDbObjectIdArray& ids, AcDbDatabase* db) {
    AcDbDatabase* drawing = orWorking(db);
    if (drawing == nullptr) return 0;
    const std::vector<AcDbObjectId> reps = aecRepsFor(drawing, AecDbMvBlockRef::desc());
    AcDbObjectId slots[kScaleCount];
    for (const AcDbObjectId& id : reps) {
        // A null id would fail to open and so end the whole call; it is passed over instead.
        if (id.isNull()) continue;
        AcDbObjectPointer<AcDbObject> rep(id, AcDb::kForRead);
        // The list is emptied so that the caller does not mistake its earlier contents for a
        // result.
        if (!ZUB_CHECK(rep.openStatus() == Acad::eOk)) {
            ids.setLogicalLength(0);
            return 0;
        }
        if (const int index = ArchDbDispRepMvRef::scaleIndexOf(rep); index >= 0) slots[index] = id;
    }
    ids.setLogicalLength(0);
    for (const AcDbObjectId& id : slots) ids.append(id);
    return 1;
}

// Checks that the stamp representations can be opened, forms the name, then takes over a
// definition of that name or builds one. idBlockDef is assigned only once a definition was found
// or made.
int ZUB_CMvBLockDef::create(const CStringArray& blockNames) {
    if (bInitOk == 0) return 0;
    AcDbObjectIdArray reps;
    if (buildUpDispRepArrayForKavrin(reps, m_database) == 0) return 0;
    CString defName;
    for (int i = 0; i < blockNames.GetSize() && i < kScaleCount; ++i)
        if (!blockNames.GetAt(i).IsEmpty()) defName += L"$" + blockNames.GetAt(i);
    // The limit counts the "$" signs too: three names of 84 characters give 3 * 85 = 255 and pass,
    // three of 85 give 258 and are refused.
    if (defName.IsEmpty() || defName.GetLength() >= 256) return 0;
    name = defName;
    AcDbObjectId found;
    // A definition found by name is taken as it is; its views are not compared with the block
    // names.
    if (aecFindMvBlockDef(m_database, defName.GetString(), found) == Acad::eOk) {
        idBlockDef = found;
        return found.isNull() ? 0 : 1;
    }
    // One view per named block, for the stamp representation of its scale index.
    AcRxClass* const repClasses[kScaleCount] = {ArchDbDispRepMvRef50::desc(), ArchDbDispRepMvRef100::desc(),
                                                ArchDbDispRepMvRef200::desc()};
    std::vector<std::pair<AcRxClass*, std::wstring>> views;
    // i is also the scale index, so an empty entry is skipped without moving the later ones: for
    // A, "", C the views go to the 1:50 and 1:200 classes.
    for (int i = 0; i < blockNames.GetSize() && i < kScaleCount; ++i) {
        CString block = blockNames.GetAt(i);
        if (block.IsEmpty()) continue;
        CString path;
        int found = 0;
        // With a path, the block comes from the file and the view uses the name the insertion
        // reports. Without one, the text itself is tried as a block name.
        if (HoleBodenBlockPfad(path, block) != 0) {
            ZUB_CBlockRefInsert insert(path.GetString(), 1);
            found = insert.m_iValid;
            if (found != 0) block = insert.m_cStrBlockName;
        } else {
            ZUB_CBlockRefInsert insert(block.GetString(), 0);
            found = insert.m_iValid;
        }
        // One block that cannot be found ends the call before the definition is added, so no
        // definition lacking that view is left under the shared name.
        if (!ZUB_CHECK(found != 0)) return 0;
        views.emplace_back(repClasses[i], std::wstring(block.GetString()));
    }
    AcDbObjectId made;
    if (!ZUB_CHECK(!(views.empty() || aecAddMvBlockDef(m_database, defName.GetString(), views, made) != Acad::eOk))) return 0;
    idBlockDef = made;
    return 1;
}

// ---- references --------------------------------------------------------------------------------

ZUB_CMvBLockRef::ZUB_CMvBLockRef() : m_database(ZUB_getPointerToCurrentDatabase()) {}

// bInitOk stays 0, so insertAt() refuses on a wrapper of an existing reference while the methods
// that need only idBlockRef work.
ZUB_CMvBLockRef::ZUB_CMvBLockRef(const AcDbObjectId& refId) : idBlockRef(refId), m_database(refId.database()) {}

// The definition id is copied now, so create() must have succeeded before; a later create() on the
// definition does not reach this wrapper.
ZUB_CMvBLockRef::ZUB_CMvBLockRef(const ZUB_CMvBLockDef& def)
    : bInitOk(def.getIdBlockDef().isNull() ? 0 : 1),
      idBlockDef(def.getIdBlockDef()),
      m_database(orWorking(def.database())) {}

ZUB_CMvBLockRef::~ZUB_CMvBLockRef() = default;

// Needs the reference open for write. It walks a copy of the view instances by position, because
// setAttributePrompt addresses an attribute by its two indices.
void ZUB_CMvBLockRef::setAttribPrompts(AecDbMvBlockRef* ref) {
    const std::vector<AecMvBlockViewInstance> instances = ref->viewInstances();
    for (std::size_t i = 0; i < instances.size(); ++i)
        for (std::size_t j = 0; j < instances[i].attributes.size(); ++j)
            if (instances[i].attributes[j].prompt.empty())
                ref->setAttributePrompt(static_cast<int>(i), static_cast<int>(j), instances[i].attributes[j].tag.c_str());
}

int ZUB_CMvBLockRef::insertAt(const AcGePoint3d& pt) {
    if (bInitOk == 0) return 0;
    // Until release() below, an early return deletes the unfinished reference.
    auto ref = std::make_unique<AecDbMvBlockRef>();
    if (ref->setMvBlockDefId(idBlockDef) != Acad::eOk) return 0;
    ref->setDatabaseDefaults(m_database);
    ads_point origin = {0.0, 0.0, 0.0}, moved = {0.0, 0.0, 0.0};
    double angle = 0.0;
    // Only the angle is wanted from transforming the origin; the moved point is dropped and pt is
    // stored unchanged as the location.
    Ucs2WcsTransInsPointAndInsAngle(moved, angle, origin);
    ref->setLocation(pt);
    ref->setRotation(angle);
    AcDbObjectId id;
    // Ownership is given up before the append, since a failed append deletes the object and the
    // unique_ptr would delete it a second time.
    AecDbMvBlockRef* added = ref.release();
    // Appended, the reference is open for write; a failed append has deleted it.
    if (InDenModelSpace(id, added, m_database) == 0) return 0;
    idBlockRef = id;
    setAttribPrompts(added);
    added->close();
    return 1;
}

// Reads the old offsets, then writes a fresh link, then attaches the reactor. The order matters
// because setXData replaces what the application name held before, offsets included.
int ZUB_CMvBLockRef::addReactors(const QuorvelSpaceBase* room) const {
    if (room == nullptr) return 1;
    if (!ZUB_CHECK(!idBlockRef.isNull())) return 0;
    AcDbObjectPointer<AcDbObject> object(idBlockRef, AcDb::kForWrite);
    if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) return 0;
    const CString handle = ZUB_GetcStrHandle(room);
    // A link that names this room already keeps its per-scale offsets: they are the user's
    // placements, re-attached every time the drawing is opened.
    AcGeVector3d offsets[kScaleCount];
    CString linked;
    if (ArchDbDispRepMvRef::getRoomHandleFromXdata(object, linked) && linked.CompareNoCase(handle) == 0)
        for (int i = 0; i < kScaleCount; ++i)
            if (!ArchDbDispRepMvRef::getStampOffsetFromXdata(object, i, offsets[i])) offsets[i] = AcGeVector3d();
    resbuf* link = backLink(handle, offsets);
    object->setXData(link);
    // setXData does not take over the chain, so it is released here.
    acutRelRb(link);
    ZubAddReactor(object, room->getpBlockReact());
    return 1;
}

// The old records are freed only after the reference has opened; if it cannot be opened, the list
// stays as it was and the result is still 1.
int ZUB_CMvBLockRef::GetAttributListe(CObList& list) const {
    if (idBlockRef.isNull()) return 0;
    AcDbObjectPointer<AecDbMvBlockRef> ref(idBlockRef, AcDb::kForRead);
    if (ref.openStatus() != Acad::eOk) return 1;
    FreeObList_ZUB_CAttrib(list);
    for (const AecMvBlockViewInstance& instance : ref->viewInstances())
        for (const AecMvBlockAttribute& a : instance.attributes) {
            // Searches the records gathered so far: with "NR" in the first view instance and "nr"
            // in the second, only the first one's text and width factor are listed.
            bool listed = false;
            for (POSITION pos = list.GetHeadPosition(); pos != nullptr && !listed;) {
                auto* record = static_cast<ZUB_CBlockAttrib*>(list.GetNext(pos));
                listed = record->GetTag().CompareNoCase(a.tag.c_str()) == 0;
            }
            if (listed) continue;
            auto* record = new ZUB_CBlockAttrib();
            record->SetTag(a.tag.c_str());
            record->SetValue(a.text.c_str());
            record->SetWidthFactor(a.widthFactor);
            list.AddTail(record);
        }
    return 1;
}

// The result tells only whether there is a reference id; a reference that cannot be opened also
// gives 1.
int ZUB_CMvBLockRef::ChangeOneAttribut(const CString& tag, const CString& text) const {
    if (idBlockRef.isNull()) return 0;
    AcDbObjectPointer<AecDbMvBlockRef> ref(idBlockRef, AcDb::kForWrite);
    if (ref.openStatus() != Acad::eOk) return 1;
    // A tag no view instance holds leaves the reference as it is.
    ref->setAttributeText(tag.GetString(), text.GetString());
    return 1;
}

int ZUB_CMvBLockRef::setWidthFactor(const int& viewIndex, const double& factor) const {
    if (!ZUB_CHECK(!idBlockRef.isNull())) return 0;
    AcDbObjectPointer<AecDbMvBlockRef> ref(idBlockRef, AcDb::kForWrite);
    if (!ZUB_CHECK(ref.openStatus() == Acad::eOk)) return 0;
    int result = 1;
    const int count = static_cast<int>(ref->viewInstances().size());
    if (viewIndex < 0 || viewIndex >= count) {
        result = 0;
    } else {
        const int attributes = static_cast<int>(ref->viewInstances()[static_cast<std::size_t>(viewIndex)].attributes.size());
        // Stops at the first refusal. Attributes before it keep the new factor, and the result is
        // 0; a view instance without attributes gives 1.
        for (int j = 0; j < attributes && result != 0; ++j)
            if (ref->setWidthFactor(viewIndex, j, factor) != Acad::eOk) result = 0;
    }
    ref.close();
    ZUB_CHECK(result != 0);
    return result;
}

// Takes each active representation, finds its view in the definition, and adds the attribute boxes
// of that view's blocks, scaled about the insertion point and shifted by the stored offset. Points
// are only added to ext, so what it held before stays included. The result is 0 when no box was
// found.
int ZUB_CMvBLockRef::getGeomExtents(AcDbExtents& ext, QuorvelSpaceBase* room) {
    std::vector<AcDbObjectId> reps;
    if (idBlockRef.isNull() || !ArchDbDispRepMvRef::activeRefReps(m_database, reps) || reps.empty()) return 0;
    AcDbObjectPointer<AecDbMvBlockRef> ref(idBlockRef, AcDb::kForRead);
    if (ref.openStatus() != Acad::eOk) return 0;
    std::vector<AecMvBlockView> views;
    {
        // The inner block closes the definition as soon as its views have been copied.
        AcDbObjectPointer<AecDbMvBlockDef> def(ref->mvBlockDefId(), AcDb::kForRead);
        if (def.openStatus() != Acad::eOk) return 0;
        views = def->views();
    }
    AcGeMatrix3d ecs;
    ref->getEcs(ecs);
    const AcGePoint3d t = AcGePoint3d::kOrigin + ecs.translation();
    const AcGeMatrix3d placed = ref->blockTransform();
    // The scaling and offset of the previous active representation stay in force while a
    // representation's link has no offset of its own.
    double s = 1.0;
    AcGeVector3d offset;
    bool added = false;
    for (const AcDbObjectId& repId : reps) {
        // Attribute boxes are addressed by a block number that runs through all views, so the
        // blocks of the views before the match are counted: with 1, 2 and 1 blocks, the third view
        // starts at 3.
        int first = 0;
        const AecMvBlockView* view = nullptr;
        for (const AecMvBlockView& v : views) {
            if (v.repId == repId) {
                view = &v;
                break;
            }
            first += static_cast<int>(v.blocks.size());
        }
        if (view == nullptr) continue;
        // The lambda closes the representation before the measuring goes on; one that cannot be
        // opened gives -1 and is skipped.
        const int index = [&repId] {
            AcDbObjectPointer<AcDbObject> rep(repId, AcDb::kForRead);
            return rep.openStatus() == Acad::eOk ? ArchDbDispRepMvRef::scaleIndexOf(rep) : -1;
        }();
        if (index < 0) continue;
        AcGeVector3d stored;
        if (ArchDbDispRepMvRef::getStampOffsetFromXdata(ref, index, stored)) {
            const double h = room != nullptr ? room->getdTexthoehe(static_cast<QuorvelSpaceBase::eReason>(index)) : 1.0;
            // For example, index 1 with a text height of 2.5 gives 100 * 2.5 / 1000 = 0.25.
            // Without a room the height counts as 1, giving 0.1.
            s = kScaleFactors[index] * h / 1000.0;
            offset = stored;
        }
        for (std::size_t k = 0; k < view->blocks.size(); ++k) {
            std::vector<std::pair<AcGePoint3d, AcGePoint3d>> boxes;
            ref->getAttributeBoxes(first + static_cast<int>(k), boxes);
            for (const auto& [lo, hi] : boxes)
                for (const AcGePoint3d& corner : {lo, hi}) {
                    const AcGePoint3d p = placed * corner;
                    // t stays fixed under the scaling and the offset is added unscaled: with t =
                    // (10, 0), p = (12, 1), s = 0.5 and offset (1, 0) the point is (12, 0.5).
                    ext.addPoint(t + s * (p - t) + offset);
                    added = true;
                }
        }
    }
    return added ? 1 : 0;
}
