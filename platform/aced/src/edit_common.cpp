/*
 * Turns the answers given at prompts into changes of the working drawing. The prompt functions are
 * coroutines that yield points, displacements and picks; the edit steps then take ids and
 * matrices, opening, changing and closing one entity at a time. Picked points are in the UCS while
 * displacements and transforms are in the world, so conversion uses the UCS current at the call.
 * Copying clones the sources group by group and sends the clones through the same loop that
 * transforms originals. Erasing leaves its ids in a map per drawing, which the restoring step
 * reads once and then clears.
 */
#include "edit_common.h"

#include <map>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbIdMapping.h"
#include "aced/input.h"
#include "aced/output.h"
#include "aced/picks.h"
#include "acedtrans.h"
#include "geom_number.h"

namespace aced::detail::edit {

namespace {

// The last set ERASE took away, per drawing.
std::map<const AcDbDatabase*, std::vector<AcDbObjectId>>& erasedSets() {
    // Built on the first call, so its use does not depend on the order in which static objects of
    // different files are constructed.
    static std::map<const AcDbDatabase*, std::vector<AcDbObjectId>> sets;
    return sets;
}

std::wstring pointText(const AcGePoint3d& p) {
    return formatFixed(p.x, 4) + L", " + formatFixed(p.y, 4) + L", " + formatFixed(p.z, 4);
}

}  // namespace

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

AcGePoint3d toWorld(const AcGePoint3d& p) { return currentUcs() * p; }
AcGeVector3d toWorld(const AcGeVector3d& v) { return currentUcs() * v; }
AcGePoint3d toUcs(const AcGePoint3d& p) { return currentUcs().inverse() * p; }
AcGeVector3d ucsNormal() { return currentUcs().getCsZAxis().normal(); }

Flow<HostReply> askPoint(std::wstring question, std::wstring keywords, int flags) {
    HostReply r = co_await prompt(HostRequest::Kind::Point, std::move(question), std::move(keywords), flags);
    // Kept in world coordinates, so the point stays in place if the UCS changes before the next
    // prompt. Keywords and Enter leave the last point as it was.
    if (r.kind == HostReply::Kind::Value) input::setLastPoint(toWorld(r.point));
    co_return r;
}

Flow<AcGeVector3d> askDisplacement(AcGePoint3d* base) {
    const HostReply first =
        co_await askPoint(L"\nSpecify base point or [Displacement] <Displacement>: ", L"Displacement _ Displacement");
    if (first.kind == HostReply::Kind::Value) {
        // Written only on this path; after the Displacement answer the caller's variable keeps its
        // old value.
        if (base != nullptr) *base = toWorld(first.point);
        const HostReply second = co_await askPoint(L"\nSpecify second point or <use first point as displacement>: ");
        // The UCS origin drops out of the difference: with an unrotated UCS at (10,0,0), points
        // (1,0,0) and (3,0,0) give 12 - 11, a move of 2 in x.
        if (second.kind == HostReply::Kind::Value) co_return toWorld(second.point) - toWorld(first.point);
        // asVector selects the vector overload, which turns the value but does not add the UCS
        // origin: in that same UCS, (1,2,0) stays (1,2,0) and does not become (11,2,0).
        co_return toWorld(first.point.asVector());
    }
    const AcGePoint3d last = toUcs(input::lastPoint());
    // Asked through prompt and not askPoint, because a displacement is no position and should not
    // be stored as the last point.
    const HostReply d = co_await prompt(HostRequest::Kind::Point, L"\nSpecify displacement <" + pointText(last) + L">: ");
    co_return toWorld((d.kind == HostReply::Kind::Value ? d.point : last).asVector());
}

int transformEach(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& xform) {
    int done = 0, refused = 0;
    for (AcDbObjectId id : ids) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite) != Acad::eOk) {
            // A failed open leaves nothing to close, so the entity is only counted.
            ++refused;
            continue;
        }
        if (ent->transformBy(xform) == Acad::eOk) {
            ++done;
            ent->close();
        } else {
            ++refused;
            // cancel drops whatever the failed transform had changed; close would commit it.
            ent->cancel();
        }
    }
    if (refused > 0) output::write(L"\n" + objects(refused) + L" could not be transformed.");
    return done;
}

std::optional<std::vector<AcDbObjectId>> cloneInto(AcDbObjectIdArray sources, AcDbObjectId owner) {
    AcDbIdMapping map;
    if (drawing()->deepCloneObjects(sources, owner, map) != Acad::eOk) return std::nullopt;
    std::vector<AcDbObjectId> made;
    for (int i = 0; i < sources.length(); ++i) {
        // Only the key is filled in; compute supplies the clone. Looking up the sources alone
        // leaves out the objects cloned along with them, such as the vertices of a polyline.
        AcDbIdPair pair(sources[i], AcDbObjectId(), false);
        if (map.compute(pair) && pair.isCloned() && !pair.value().isNull()) made.push_back(pair.value());
    }
    return made;
}

std::vector<AcDbObjectId> copyEach(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& xform) {
    std::vector<AcDbObjectId> copies;
    // Entities of one owner are cloned together, so that references between them follow.
    std::map<AcDbObjectId, AcDbObjectIdArray> byOwner;
    // Keeps the owners in the order first met, which the map, sorted by id, would lose. Entities
    // owned by B, A, B give the groups B with two and A with one.
    std::vector<AcDbObjectId> owners;
    for (AcDbObjectId id : ids) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) continue;
        const AcDbObjectId owner = ent->ownerId();
        ent->close();
        if (byOwner.find(owner) == byOwner.end()) owners.push_back(owner);
        byOwner[owner].append(id);
    }
    for (AcDbObjectId owner : owners) {
        const AcDbObjectIdArray& sources = byOwner[owner];
        auto made = cloneInto(sources, owner);
        if (!made) {
            output::write(L"\n" + objects(sources.length()) + L" could not be copied.");
            continue;
        }
        transformEach(*made, xform);
        const std::vector<AcDbObjectId>& copied = *made;
        copies.insert(copies.end(), copied.begin(), copied.end());
    }
    return copies;
}

int eraseEach(const std::vector<AcDbObjectId>& ids) {
    std::vector<AcDbObjectId> erased;
    for (AcDbObjectId id : ids) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
        if (ent->erase() == Acad::eOk) erased.push_back(id);
        ent->close();
    }
    // A new set replaces the previous one, and a call that erased nothing leaves the previous one
    // available.
    if (!erased.empty()) erasedSets()[drawing()] = erased;
    return static_cast<int>(erased.size());
}

int unerase() {
    auto it = erasedSets().find(drawing());
    if (it == erasedSets().end()) return 0;
    int n = 0;
    for (AcDbObjectId id : it->second) {
        AcDbEntity* ent = nullptr;
        // The last argument allows erased objects to be opened; without it each of these opens
        // would fail.
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite, true) != Acad::eOk) continue;
        // An entity already restored by other means is skipped and not counted.
        if (ent->isErased() && ent->erase(false) == Acad::eOk) ++n;
        ent->close();
    }
    // The set is used up even if some entities did not come back, so a second call returns 0.
    erasedSets().erase(it);
    return n;
}

// Takes the entity over whatever happens: the database owns it on success, and it is deleted on
// failure. Callers go on with the id, not the pointer.
AcDbObjectId appendToSpace(AcDbEntity* entity, AcDbObjectId space) {
    AcDbDatabase* db = drawing();
    if (space.isNull()) space = db->currentSpaceId();
    // A layer already set marks an entity whose properties were chosen by the caller; the defaults
    // would overwrite them.
    if (entity->layerId().isNull()) entity->setDatabaseDefaults(db);
    AcDbBlockTableRecord* record = nullptr;
    AcDbObjectId id;
    if (acdbOpenObject(record, space, AcDb::kForWrite) != Acad::eOk) {
        delete entity;
        return id;
    }
    const Acad::ErrorStatus es = record->appendAcDbEntity(id, entity);
    record->close();
    if (es != Acad::eOk) {
        delete entity;
        return AcDbObjectId();
    }
    entity->close();
    return id;
}

Flow<Pick> pickEntity(std::wstring question, std::wstring keywords) {
    const input::Keywords words(keywords);
    for (;;) {
        const HostReply r = co_await prompt(HostRequest::Kind::Selection, question);
        Pick pick;
        if (r.kind == HostReply::Kind::Empty) co_return pick;
        if (!r.objects.empty()) {
            pick.kind = Pick::Kind::Entity;
            pick.id = r.objects.front();
            co_return pick;
        }
        if (!r.isPoint) {
            // Keywords are tried before handles and coordinates, so a keyword wins when the text
            // could be read in more than one way.
            if (auto word = words.match(r.text)) {
                pick.kind = Pick::Kind::Keyword;
                pick.keyword = *word;
                co_return pick;
            }
            if (picks::looksLikeHandleToken(r.text)) {
                if (auto id = picks::entityOfHandleToken(r.text)) {
                    pick.kind = Pick::Kind::Entity;
                    pick.id = *id;
                    co_return pick;
                }
                output::write(L"\n*Invalid selection*");
                continue;
            }
        }
        const std::optional<AcGePoint3d> at = r.isPoint ? std::optional<AcGePoint3d>(r.point) : picks::parsePoint(r.text);
        if (!at) {
            output::write(L"\n*Invalid selection*\nExpects a single object.");
            continue;
        }
        // A miss falls through to the loop and asks again without a message. Only a pick by point
        // fills pick.point.
        if (auto hit = picks::entityAt(*at)) {
            pick.kind = Pick::Kind::Entity;
            pick.id = hit->entity;
            pick.point = *at;
            co_return pick;
        }
    }
}

std::wstring recordName(AcDbObjectId id) {
    AcDbSymbolTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) return {};
    const ACHAR* name = nullptr;
    rec->getName(name);
    // Copied while the record is open, since the pointer refers to the record's own text.
    std::wstring out = name != nullptr ? name : L"";
    rec->close();
    return out;
}

AcDbObjectId recordId(AcDbObjectId tableId, const std::wstring& name) {
    AcDbSymbolTable* table = nullptr;
    AcDbObjectId id;
    if (acdbOpenObject(table, tableId, AcDb::kForRead) != Acad::eOk) return id;
    if (table->getAt(name.c_str(), id) != Acad::eOk) id.setNull();
    table->close();
    return id;
}

std::wstring objects(int n) { return std::to_wstring(n) + (n == 1 ? L" object" : L" objects"); }

}  // namespace aced::detail::edit
