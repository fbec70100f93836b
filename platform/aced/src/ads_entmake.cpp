// acdbEntMake and acdbEntMakeX: new entities from lists, complex entities in steps, blocks.
//
// Each list is read into a trial object first, so that a list the class refuses is answered at
// once; what is made enters the drawing only when it is complete: a simple entity at once, a
// complex one with its SEQEND, the entities of a block with its ENDBLK. Pending complex entities
// and blocks belong to the working database they were begun in; another working database drops
// them.
#include <memory>
#include <optional>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbSequenceEnd.h"
#include "aced/input.h"
#include "acedads.h"
#include "ads_detail.h"
#include "ads_lists.h"

using aced::ads::CallerList;
using aced::ads::setErrno;

namespace {

// An entity as it was listed: its own list, and for a complex entity the lists of its parts,
// the SEQEND's last.
struct ListedEntity {
    CallerList main;
    std::vector<CallerList> parts;
};

struct PendingBlock {
    std::wstring name;
    bool anonymous = false;
    AcGePoint3d base;
    std::wstring path;
    std::wstring comments;
    std::vector<ListedEntity> entities;
};

struct PendingComplex {
    ListedEntity listed;
    std::unique_ptr<AcDbEntity> trial;  // the main entity as read, for the parts' classes
    bool takesAttributes = false;       // INSERT; else POLYLINE with vertices
};

struct MakeState {
    AcDbDatabase* db = nullptr;
    std::optional<PendingBlock> block;
    std::optional<PendingComplex> complex;
};

MakeState& state() {
    static MakeState s;
    return s;
}

// The state of the working database: what another database left pending is dropped.
MakeState& stateFor(AcDbDatabase* db) {
    MakeState& s = state();
    if (s.db != db) {
        s.block.reset();
        s.complex.reset();
        s.db = db;
    }
    return s;
}

AcRxClass* classFor(const CallerList& list, const AcDbEntity* owner) {
    const std::wstring type = list.type();
    if (type.empty()) return nullptr;
    return acdbClassForDxfRecord(type.c_str(), list.int16(70, 0), owner);
}

std::unique_ptr<AcDbObject> create(AcRxClass* cls) {
    if (cls == nullptr || cls->constructor() == nullptr) return nullptr;
    AcRxObject* made = cls->create();
    AcDbObject* obj = AcDbObject::cast(made);
    if (obj == nullptr) delete made;
    return std::unique_ptr<AcDbObject>(obj);
}

// The list read into a new object of its class (not in a database); null with ERRNO set.
std::unique_ptr<AcDbObject> readNew(const CallerList& list, const AcDbEntity* owner, AcDbDatabase* db,
                                    bool entityOnly) {
    std::unique_ptr<AcDbObject> obj = create(classFor(list, owner));
    if (obj == nullptr || (entityOnly && AcDbEntity::cast(obj.get()) == nullptr)) {
        setErrno(AdsErrno::kBadEntityType);
        return nullptr;
    }
    if (owner != nullptr)
        if (auto* part = AcDbEntity::cast(obj.get())) part->setPropertiesFrom(owner, false);
    if (!aced::ads::readInto(obj.get(), list.groups, db, false)) return nullptr;
    if (auto* ref = AcDbBlockReference::cast(obj.get()); ref != nullptr && ref->blockTableRecord().isNull()) {
        setErrno(AdsErrno::kInvalidBlockName);
        return nullptr;
    }
    return obj;
}

std::unique_ptr<AcDbEntity> asEntity(std::unique_ptr<AcDbObject> obj) {
    return std::unique_ptr<AcDbEntity>(AcDbEntity::cast(obj.release()));
}

// Makes the listed entity in the block table record: the main entity appended, the parts and
// the SEQEND linked to it. The id of the main entity, or nothing with ERRNO set.
std::optional<AcDbObjectId> build(AcDbDatabase* db, AcDbObjectId spaceId, const ListedEntity& listed) {
    std::unique_ptr<AcDbEntity> ent = asEntity(readNew(listed.main, nullptr, db, true));
    if (ent == nullptr) return std::nullopt;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, spaceId, AcDb::kForWrite) != Acad::eOk) {
        setErrno(AdsErrno::kInvalidBlockDefinition);
        return std::nullopt;
    }
    AcDbObjectId id;
    const Acad::ErrorStatus es = space->appendAcDbEntity(id, ent.get());
    space->close();
    if (es != Acad::eOk) {
        setErrno(AdsErrno::kBadEntityType);
        return std::nullopt;
    }
    AcDbEntity* owner = ent.release();   // the database's now, open for write
    bool ok = aced::ads::applyXData(owner, listed.main);
    for (const CallerList& partList : listed.parts) {
        if (!ok) break;
        std::unique_ptr<AcDbObject> part = readNew(partList, owner, db, true);
        if (part == nullptr || !aced::ads::applyXData(part.get(), partList)) {
            ok = false;
            break;
        }
        AcDbObjectId partId;
        if (db->addAcDbObject(partId, part.get()) != Acad::eOk) {
            ok = false;
            break;
        }
        part.release()->close();
        if (acdbAppendComplexEntityPartRaw(owner, partId) != Acad::eOk) {
            setErrno(AdsErrno::kBadPolyline);
            ok = false;
        }
    }
    if (!ok) owner->erase();
    owner->close();
    if (!ok) return std::nullopt;
    return id;
}

// "*U<n>" with the first n no block has.
std::wstring anonymousName(AcDbBlockTable* table) {
    for (int n = 1;; ++n) {
        const std::wstring name = L"*U" + std::to_wstring(n);
        if (table->findRecord(name, true).isNull()) return name;
    }
}

// The block table record to fill: a new one, or the existing definition of that name emptied.
std::optional<AcDbObjectId> blockRecord(AcDbDatabase* db, PendingBlock& block) {
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return std::nullopt;
    if (block.anonymous) block.name = anonymousName(table);
    AcDbObjectId id = table->findRecord(block.name, false);
    AcDbBlockTableRecord* btr = nullptr;
    if (!id.isNull()) {
        table->close();
        if (acdbOpenObject(btr, id, AcDb::kForWrite) != Acad::eOk) return std::nullopt;
        for (AcDbObjectId old : btr->entityIds()) {
            AcDbEntity* ent = nullptr;
            if (acdbOpenAcDbEntity(ent, old, AcDb::kForWrite) != Acad::eOk) continue;
            ent->erase();
            ent->close();
        }
    } else {
        auto fresh = std::make_unique<AcDbBlockTableRecord>();
        fresh->setName(block.name.c_str());
        const Acad::ErrorStatus es = table->add(id, fresh.get());
        table->close();
        if (es != Acad::eOk) return std::nullopt;
        btr = fresh.release();
    }
    btr->setOrigin(block.base);
    if (!block.path.empty()) btr->setPathName(block.path.c_str());
    if (!block.comments.empty()) btr->setComments(block.comments.c_str());
    btr->close();
    return id;
}

int beginBlock(MakeState& s, const CallerList& list) {
    if (s.block || s.complex) {
        setErrno(AdsErrno::kInvalidBlockDefinition);
        return RTERROR;
    }
    PendingBlock block;
    const AcDbDxfItem* name = list.find(AcDb::kDxfName);
    block.anonymous = (list.int16(70, 0) & 1) != 0;
    if (name == nullptr && !block.anonymous) {
        setErrno(AdsErrno::kMissingBlockName);
        return RTERROR;
    }
    block.name = name != nullptr ? name->text : std::wstring();
    const bool layoutName = aced::ads::sameName(block.name, L"*Model_Space") ||
                            aced::ads::upper(block.name).rfind(L"*PAPER_SPACE", 0) == 0;
    const std::wstring plain = !block.name.empty() && block.name[0] == L'*' ? block.name.substr(1) : block.name;
    if (!block.anonymous && (layoutName || !aced::ads::validSymbolName(plain))) {
        setErrno(AdsErrno::kInvalidBlockName);
        return RTERROR;
    }
    if (const AcDbDxfItem* base = list.find(10)) block.base.set(base->point[0], base->point[1], base->point[2]);
    if (const AcDbDxfItem* path = list.find(1)) block.path = path->text;
    if (const AcDbDxfItem* comments = list.find(4)) block.comments = comments->text;
    s.block = std::move(block);
    return RTNORM;
}

int endBlock(MakeState& s, AcDbDatabase* db, ads_name made) {
    if (!s.block || s.complex) {
        s.complex.reset();
        setErrno(s.block ? AdsErrno::kIncompleteComplexEntity : AdsErrno::kInvalidBlockDefinition);
        return RTERROR;
    }
    PendingBlock block = std::move(*s.block);
    s.block.reset();
    const auto btrId = blockRecord(db, block);
    if (!btrId) {
        setErrno(AdsErrno::kInvalidBlockDefinition);
        return RTERROR;
    }
    for (const ListedEntity& listed : block.entities)
        if (!build(db, *btrId, listed)) return RTERROR;
    if (made != nullptr) aced::ads::clearName(made);
    if (!block.anonymous) return RTNORM;
    aced::input::setKeywordResult(block.name);
    return RTKWORD;
}

// A listed entity is complete: into the block being defined, or into its space now.
int place(MakeState& s, AcDbDatabase* db, ListedEntity listed, ads_name made) {
    if (s.block) {
        s.block->entities.push_back(std::move(listed));
        if (made != nullptr) aced::ads::clearName(made);
        return RTNORM;
    }
    const AcDbObjectId space = listed.main.int16(67, 0) == 1 ? db->paperSpaceId() : db->modelSpaceId();
    const auto id = build(db, space, listed);
    if (!id) return RTERROR;
    if (made != nullptr) aced::ads::setName(made, *id);
    return RTNORM;
}

int takePart(MakeState& s, AcDbDatabase* db, CallerList list, ads_name made) {
    PendingComplex& complex = *s.complex;
    const std::wstring type = list.type();
    if (type == L"SEQEND") {
        ListedEntity listed = std::move(complex.listed);
        listed.parts.push_back(std::move(list));
        s.complex.reset();
        return place(s, db, std::move(listed), made);
    }
    const bool fits = complex.takesAttributes ? type == L"ATTRIB" : type == L"VERTEX";
    if (!fits) {
        s.complex.reset();
        setErrno(type == L"ATTRIB" || type == L"VERTEX" ? AdsErrno::kBadPolyline
                                                        : AdsErrno::kIncompleteComplexEntity);
        return RTERROR;
    }
    // A part the owner cannot take is refused; the entity stays pending.
    std::unique_ptr<AcDbObject> trial = readNew(list, complex.trial.get(), db, true);
    if (trial == nullptr) return RTERROR;
    if (!complex.takesAttributes) {
        AcRxClass* cls = trial->isA();
        const std::wstring owner = complex.trial->isA()->name();
        const std::wstring part = cls->name();
        const bool kindFits = (owner == L"AcDb2dPolyline" && part == L"AcDb2dVertex") ||
                              (owner == L"AcDb3dPolyline" && part == L"AcDb3dPolylineVertex") ||
                              (owner == L"AcDbPolyFaceMesh" &&
                               (part == L"AcDbPolyFaceMeshVertex" || part == L"AcDbFaceRecord"));
        if (!kindFits) {
            setErrno(AdsErrno::kBadPolyline);
            return RTERROR;
        }
    }
    complex.listed.parts.push_back(std::move(list));
    if (made != nullptr) aced::ads::clearName(made);
    return RTNORM;
}

int makeEntity(const resbuf* chain, ads_name made, bool objectsToo) {
    if (made != nullptr) aced::ads::clearName(made);
    AcDbDatabase* db = aced::ads::workingDb();
    if (chain == nullptr || db == nullptr) {
        setErrno(AdsErrno::kNullPointer);
        return RTERROR;
    }
    MakeState& s = stateFor(db);
    CallerList list;
    if (!aced::ads::readCallerList(chain, list)) return RTERROR;
    const std::wstring type = list.type();
    if (type.empty()) {
        setErrno(AdsErrno::kBadEntityType);
        return RTERROR;
    }
    if (!aced::ads::checkGroups(list, db)) return RTERROR;
    if (type == L"BLOCK") return beginBlock(s, list);
    if (type == L"ENDBLK") return endBlock(s, db, made);
    if (s.complex) return takePart(s, db, std::move(list), made);
    if (type == L"VERTEX" || type == L"ATTRIB" || type == L"SEQEND") {
        setErrno(AdsErrno::kBadEntityType);
        return RTERROR;
    }

    std::unique_ptr<AcDbObject> trial = readNew(list, nullptr, db, !objectsToo);
    if (trial == nullptr) return RTERROR;
    auto* ent = AcDbEntity::cast(trial.get());
    if (ent == nullptr) {
        // An object of its own (acdbEntMakeX): no owner, no block.
        if (!aced::ads::applyXData(trial.get(), list)) return RTERROR;
        AcDbObjectId id;
        if (db->addAcDbObject(id, trial.get()) != Acad::eOk) {
            setErrno(AdsErrno::kBadEntityType);
            return RTERROR;
        }
        trial.release()->close();
        if (made != nullptr) aced::ads::setName(made, id);
        return RTNORM;
    }
    const bool complex = type == L"POLYLINE" || (type == L"INSERT" && list.int16(66, 0) == 1);
    if (complex) {
        PendingComplex pending;
        pending.takesAttributes = type == L"INSERT";
        pending.listed.main = std::move(list);
        pending.trial = asEntity(std::move(trial));
        s.complex = std::move(pending);
        return RTNORM;
    }
    ListedEntity listed;
    listed.main = std::move(list);
    return place(s, db, std::move(listed), made);
}

}  // namespace

int acdbEntMake(const resbuf* ent) { return makeEntity(ent, nullptr, false); }

int acdbEntMakeX(const resbuf* entm, ads_name result) { return makeEntity(entm, result, true); }
