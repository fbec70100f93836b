// The parts of a complex entity (vertices of old-style polylines and meshes, attributes of
// block references) and its SEQEND; see AcDbSequenceEnd.h for the protocol.
#pragma once

#include <functional>
#include <vector>

#include "AcDbSequenceEnd.h"

class AcDbDwgFiler;

namespace acdbents {

class PartList {
public:
    PartList() = default;
    ~PartList();
    PartList(const PartList&) = delete;
    PartList& operator=(const PartList&) = delete;

    // Parts in the owner's database, in order; a polyface mesh keeps its leadingIds vertices
    // before its face records (other owners have no leading parts).
    std::vector<AcDbObjectId> ids;
    int leadingIds = 0;
    // Parts held while the owner is not in a database (owned here).
    std::vector<AcDbEntity*> pending;
    int leadingPending = 0;
    AcDbObjectId seqend;
    // Parts take the owner's properties when they enter the database (vertices do, attributes
    // keep their own).
    bool inheritProperties = true;

    std::size_t count() const { return ids.size() + pending.size(); }
    std::vector<AcDbObjectIterator::Entry> entries() const;
    void clear();

    // Appends a new part (not in a database): an owner in a database takes it in at once (open
    // for write for the caller, id returned); otherwise it is kept. leading: among the leading
    // parts.
    Acad::ErrorStatus append(AcDbEntity* owner, AcDbEntity* part, AcDbObjectId& partId, bool leading);
    void appendRaw(AcDbEntity* owner, AcDbObjectId id, bool leading);
    void setSeqendRaw(AcDbEntity* owner, AcDbObjectId id);
    // Puts the kept parts into the owner's database (each closed) and makes the SEQEND when a
    // part went in; nothing when the owner is not in a database.
    Acad::ErrorStatus flush(AcDbEntity* owner);

    // Reads every part that is not erased (database parts without opening them).
    void forEachRead(const std::function<void(const AcDbEntity*)>& fn) const;
    // Changes every part, database parts opened for write; the first failing status after all
    // were tried.
    Acad::ErrorStatus forEachWrite(const std::function<Acad::ErrorStatus(AcDbEntity*)>& fn) const;
    // Erases or restores the database parts and the SEQEND.
    Acad::ErrorStatus eraseAll(bool erasing) const;

    // DWG filing of the parts. Copies (kCopyFiler) carry the parts' data, so that the copy gets
    // parts of its own: Int32 1, Int32 leading count, Int32 count, per part String class name and
    // the part's fields. Other filers carry ids: Int32 0, Int32 leading count, Int32 count, hard
    // ownership ids, hard ownership id of the SEQEND.
    Acad::ErrorStatus dwgOut(AcDbDwgFiler* filer) const;
    // Reads into locals first; on error nothing changes.
    Acad::ErrorStatus dwgIn(AcDbDwgFiler* filer);

private:
    void addPending(AcDbEntity* part, bool leading);
    Acad::ErrorStatus makeSeqend(AcDbEntity* owner);
};

// The property setters of ACDB_DECLARE_COMPLEX_ENTITY_SETTERS, defined once per class.
#define ACDB_DEFINE_COMPLEX_ENTITY_SETTERS(CLASS, BASE)                                              \
    Acad::ErrorStatus CLASS::setColor(const AcCmColor& color, Adesk::Boolean doSubents) {            \
        Acad::ErrorStatus es = BASE::setColor(color, doSubents);                                     \
        if (es != Acad::eOk || !doSubents) return es;                                                \
        return m_parts->forEachWrite([&](AcDbEntity* e) { return e->setColor(color, true); });       \
    }                                                                                                \
    Acad::ErrorStatus CLASS::setColorIndex(Adesk::UInt16 color, Adesk::Boolean doSubents) {          \
        Acad::ErrorStatus es = BASE::setColorIndex(color, false);                                    \
        if (es != Acad::eOk || !doSubents) return es;                                                \
        return m_parts->forEachWrite([&](AcDbEntity* e) { return e->setColorIndex(color, true); });  \
    }                                                                                                \
    Acad::ErrorStatus CLASS::setLayer(const ACHAR* newVal, Adesk::Boolean doSubents, bool hidden) {  \
        return BASE::setLayer(newVal, doSubents, hidden);                                            \
    }                                                                                                \
    Acad::ErrorStatus CLASS::setLayer(AcDbObjectId newVal, Adesk::Boolean doSubents, bool hidden) {  \
        Acad::ErrorStatus es = BASE::setLayer(newVal, doSubents, hidden);                            \
        if (es != Acad::eOk || !doSubents) return es;                                                \
        return m_parts->forEachWrite([&](AcDbEntity* e) { return e->setLayer(newVal, true, hidden); }); \
    }                                                                                                \
    Acad::ErrorStatus CLASS::setLinetype(const ACHAR* newVal, Adesk::Boolean doSubents) {            \
        return BASE::setLinetype(newVal, doSubents);                                                 \
    }                                                                                                \
    Acad::ErrorStatus CLASS::setLinetype(AcDbObjectId newVal, Adesk::Boolean doSubents) {            \
        Acad::ErrorStatus es = BASE::setLinetype(newVal, doSubents);                                 \
        if (es != Acad::eOk || !doSubents) return es;                                                \
        return m_parts->forEachWrite([&](AcDbEntity* e) { return e->setLinetype(newVal, true); });   \
    }                                                                                                \
    Acad::ErrorStatus CLASS::setLinetypeScale(double newVal, Adesk::Boolean doSubents) {             \
        Acad::ErrorStatus es = BASE::setLinetypeScale(newVal, doSubents);                            \
        if (es != Acad::eOk || !doSubents) return es;                                                \
        return m_parts->forEachWrite([&](AcDbEntity* e) { return e->setLinetypeScale(newVal, true); }); \
    }                                                                                                \
    Acad::ErrorStatus CLASS::setVisibility(AcDb::Visibility newVal, Adesk::Boolean doSubents) {      \
        Acad::ErrorStatus es = BASE::setVisibility(newVal, doSubents);                               \
        if (es != Acad::eOk || !doSubents) return es;                                                \
        return m_parts->forEachWrite([&](AcDbEntity* e) { return e->setVisibility(newVal, true); }); \
    }                                                                                                \
    Acad::ErrorStatus CLASS::setLineWeight(AcDb::LineWeight newVal, Adesk::Boolean doSubents) {      \
        Acad::ErrorStatus es = BASE::setLineWeight(newVal, doSubents);                               \
        if (es != Acad::eOk || !doSubents) return es;                                                \
        return m_parts->forEachWrite([&](AcDbEntity* e) { return e->setLineWeight(newVal, true); }); \
    }

}  // namespace acdbents
