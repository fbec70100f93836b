/*
 * Holds a description, two flags and an ordered list of member ids, and files them to DWG and DXF.
 * Edits work on one id vector, from which append keeps nulls and duplicates out. Erased members
 * stay in that vector, so the queries and the DXF output look past them while the DWG output
 * writes the raw list. Both readers gather into locals and replace the fields only after the
 * member list has been read.
 */
#include "AcDbGroup.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbEntity.h"
#include "core/DwgCount.h"
#include "core/Store.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

AcDbGroup::AcDbGroup(const ACHAR* grpDesc, bool selectable)
    : m_description(textOrEmpty(grpDesc)), m_selectable(selectable) {}
AcDbGroup::~AcDbGroup() = default;

const ACHAR* AcDbGroup::description() const {
    assertReadEnabled();
    return m_description.c_str();
}

Acad::ErrorStatus AcDbGroup::setDescription(const ACHAR* grpDesc) {
    return setField(this, m_description, textOrEmpty(grpDesc));
}

bool AcDbGroup::isSelectable() const {
    assertReadEnabled();
    return m_selectable;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable) { return setField(this, m_selectable, selectable); }

bool AcDbGroup::isAnonymous() const {
    assertReadEnabled();
    return m_anonymous;
}

// The group does not store its name: the name is the key under which the owner dictionary holds
// it. An owner that does not open as a dictionary, or that gives no name for this id, is reported
// as eKeyNotFound.
Acad::ErrorStatus AcDbGroup::name(ACHAR*& pName) const {
    pName = nullptr;
    AcDbDictionary* owner = nullptr;
    if (acdbOpenObject(owner, ownerId(), AcDb::kForRead) != Acad::eOk) return Acad::eKeyNotFound;
    const Acad::ErrorStatus es = owner->nameAt(objectId(), pName);
    // The owner is closed before the result is judged, so it is released on failure too.
    owner->close();
    return es == Acad::eOk ? es : Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) {
    if (id.isNull()) return Acad::eInvalidInput;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    // A duplicate is refused with the same code as a null id. The checks come before beginWrite,
    // so a rejected id leaves the list as it was.
    if (std::find(m_members.begin(), m_members.end(), id) != m_members.end()) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_members.push_back(id);
    return Acad::eOk;
}

// Not all or nothing: ids before the first refused one stay appended. With {a, b, a} on an empty
// group open for write, a and b go in and the call returns eInvalidInput.
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i)
        if (Acad::ErrorStatus es = append(ids[i]); es != Acad::eOk) return es;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    // Searches the raw list, not liveMembers, so an erased member can still be removed.
    const auto it = std::find(m_members.begin(), m_members.end(), id);
    if (it == m_members.end()) return Acad::eKeyNotFound;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_members.erase(it);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::clear() { return setField(this, m_members, std::vector<AcDbObjectId>()); }

// Filters at each call instead of pruning m_members, so a member that is erased and later restored
// shows up again in its old place. The stored order is kept.
std::vector<AcDbObjectId> AcDbGroup::liveMembers() const {
    std::vector<AcDbObjectId> live;
    for (const AcDbObjectId& id : m_members)
        if (!id.isNull() && !id.isErased() && acdbcore::Store::peek(id) != nullptr) live.push_back(id);
    return live;
}

Adesk::UInt32 AcDbGroup::numEntities() const {
    assertReadEnabled();
    return static_cast<Adesk::UInt32>(liveMembers().size());
}

// Adds to ids without clearing it first. The return value counts only what was added here, so it
// can be less than the length of ids.
Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
    assertReadEnabled();
    const std::vector<AcDbObjectId> live = liveMembers();
    for (const AcDbObjectId& id : live) ids.append(id);
    return static_cast<Adesk::UInt32>(live.size());
}

bool AcDbGroup::has(AcDbObjectId id) const {
    assertReadEnabled();
    // The same three tests as in liveMembers, made before the search, so that an erased member is
    // reported as absent although it is still in the list.
    if (id.isNull() || id.isErased() || acdbcore::Store::peek(id) == nullptr) return false;
    return std::find(m_members.begin(), m_members.end(), id) != m_members.end();
}

bool AcDbGroup::has(const AcDbEntity* pEntity) const { return pEntity != nullptr && has(pEntity->objectId()); }

// ---- Filing ------------------------------------------------------------------------------------

Acad::ErrorStatus AcDbGroup::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(m_description);
    pFiler->writeInt16(m_anonymous ? 1 : 0);
    pFiler->writeInt16(m_selectable ? 1 : 0);
    // Erased members stay in the copy: an undo may bring them back.
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_members.size()));
    // The count written just before must equal the number of ids written here, because dwgInFields
    // reads exactly that many.
    for (const AcDbObjectId& id : m_members) pFiler->writeHardPointerId(id);
    return pFiler->filerStatus();
}

// Reads in the order dwgOutFields writes. A bad count or a failed id returns before any of this
// class's fields change, although the base class part has been read by then.
Acad::ErrorStatus AcDbGroup::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    std::wstring description;
    Adesk::Int16 anonymous = 0, selectable = 1;
    pFiler->readString(description);
    pFiler->readInt16(&anonymous);
    pFiler->readInt16(&selectable);
    Adesk::Int32 n = 0;
    if (acdbcore::readCount(pFiler, n) != Acad::eOk) return pFiler->filerStatus();
    std::vector<AcDbObjectId> members;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbHardPointerId id;
        if (pFiler->readHardPointerId(&id) != Acad::eOk) return pFiler->filerStatus();
        members.push_back(id);
    }
    m_description = std::move(description);
    m_anonymous = anonymous != 0;
    m_selectable = selectable != 0;
    m_members = std::move(members);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbGroup");
    pFiler->writeString(static_cast<AcDb::DxfCode>(300), m_description.c_str());
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(70), m_anonymous ? 1 : 0);
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(71), m_selectable ? 1 : 0);
    // Only live members go to DXF, and no count is written: the reader collects each 340 item
    // until the data ends.
    for (const AcDbObjectId& id : liveMembers()) pFiler->writeObjectId(AcDb::kDxfHardPointerId, id);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbGroup")) return pFiler->filerStatus();
    std::wstring description;
    bool anonymous = false, selectable = true;
    std::vector<AcDbObjectId> members;
    resbuf rb{};
    while (pFiler->readItem(&rb) == Acad::eOk) {
        // Extended data is for a later reader, so its first item is handed back. Other codes
        // without a case are skipped and reading goes on.
        if (rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {
            pFiler->pushBackItem();
            break;
        }
        switch (rb.restype) {
        case 300: description = itemText(rb); break;
        case 70: anonymous = rb.resval.rint != 0; break;
        case 71: selectable = rb.resval.rint != 0; break;
        case 340: {
            // A member the file does not hold, or one named twice, is left out.
            const AcDbObjectId id = itemId(rb);
            if (!id.isNull() && std::find(members.begin(), members.end(), id) == members.end()) members.push_back(id);
            break;
        }
        default: break;
        }
    }
    // The loop ends whenever readItem gives no item, so the filer's status has to tell an error
    // from a normal end. On an error this class's fields stay as they were.
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_description = std::move(description);
    m_anonymous = anonymous;
    m_selectable = selectable;
    m_members = std::move(members);
    return Acad::eOk;
}
