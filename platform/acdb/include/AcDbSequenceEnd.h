// AcDbSequenceEnd (SEQEND) and the protocol of complex entities.
//
// A complex entity owns a sequence of parts that follow it in a DXF stream and in acdbEntNext:
// a 2D or 3D polyline its vertices, a polyface mesh its mesh vertices and then its face
// records, a block reference its attributes. The sequence ends with a SEQEND entity owned by
// the complex entity. Parts are entities of their own in the database, owned (hard ownership)
// by the complex entity, in its block table record's space but not in its entity list.
//
// Parts appended while the complex entity is not in a database are kept by it and enter the
// database (each with a handle of its own, owner set, properties of the owner where the class
// says so) when the complex entity is closed after it was appended; the SEQEND is made then, or
// when the first part is appended to an entity that is in a database already.
//
// AcDbObjectIterator walks the parts in order: database parts by id (erased ones skipped unless
// asked), parts not yet in a database by pointer (entity(); objectId() is then null).
#pragma once

#include <vector>

#include "AcDbEntity.h"

class AcDbSequenceEnd : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbSequenceEnd);
    AcDbSequenceEnd();
    ~AcDbSequenceEnd() override;

    // DWG and DXF: the entity fields only (no subclass marker).
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
};

class AcDbObjectIterator : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbObjectIterator);
    // One entry per part: its id (database parts) or its pointer (parts held by their owner;
    // not owned by the iterator).
    struct Entry {
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
    };
    explicit AcDbObjectIterator(std::vector<Entry> entries);
    ~AcDbObjectIterator() override;

    bool done() const;
    void step(bool backwards = false, bool skipDeleted = true);
    void start(bool atEnd = false, bool skipDeleted = true);
    // The part not yet in a database; null for database parts.
    AcDbEntity* entity();
    AcDbObjectId objectId();
    void setPosition(AcDbEntity* pEnt);
    void setPosition(AcDbObjectId id);

private:
    void skipErased(bool backwards);

    std::vector<Entry> m_entries;
    long long m_pos = 0;
};

// Whether the entity owns parts (2D and 3D polylines, polyface meshes, block references).
bool acdbIsComplexEntity(const AcDbEntity* pEnt);

// The parts of a complex entity in order (erased ones included) and its SEQEND (null while it
// has none). eNotApplicable for other entities. Parts not yet in a database are not listed.
Acad::ErrorStatus acdbGetComplexEntityParts(const AcDbEntity* pOwner, AcDbObjectIdArray& partIds,
                                            AcDbObjectId& seqendId);

// For file readers: links an object already in the database as the owner's next part (or, for
// an AcDbSequenceEnd, as its SEQEND) and sets the part's owner, without further checks. A
// polyface mesh files vertices before face records whatever the order of the calls.
// eNotApplicable when the owner takes no such part (a vertex of the wrong kind, an attribute
// for a polyline, ...).
Acad::ErrorStatus acdbAppendComplexEntityPartRaw(AcDbEntity* pOwner, AcDbObjectId partId);

// The class a DXF record stands for where one DXF name covers several classes: POLYLINE by its
// flags (8: AcDb3dPolyline, 64: AcDbPolyFaceMesh, 16 polygon meshes are not modelled and read
// as 3D polylines, else AcDb2dPolyline), VERTEX by its flags (128 without 64: AcDbFaceRecord,
// 64 and 128: AcDbPolyFaceMeshVertex, 32 or 16: AcDb3dPolylineVertex, else AcDb2dVertex) or,
// when the flags say nothing, by the owner given. Any other name: the class registered with it
// (the first, in registration order); null when none is.
AcRxClass* acdbClassForDxfRecord(const ACHAR* dxfName, int flags70, const AcDbEntity* pOwner = nullptr);

namespace acdbents {
class PartList;
}

// Declares the property setters of a complex entity: with doSubents they go on to every part
// (opened for write; a part that cannot be opened gives its status after the rest were set).
#define ACDB_DECLARE_COMPLEX_ENTITY_SETTERS                                                        \
    Acad::ErrorStatus setColor(const AcCmColor& color, Adesk::Boolean doSubents = true) override;   \
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, Adesk::Boolean doSubents = true) override; \
    Acad::ErrorStatus setLayer(const ACHAR* newVal, Adesk::Boolean doSubents = true,                \
                               bool allowHiddenLayer = false) override;                            \
    Acad::ErrorStatus setLayer(AcDbObjectId newVal, Adesk::Boolean doSubents = true,                \
                               bool allowHiddenLayer = false) override;                            \
    Acad::ErrorStatus setLinetype(const ACHAR* newVal, Adesk::Boolean doSubents = true) override;   \
    Acad::ErrorStatus setLinetype(AcDbObjectId newVal, Adesk::Boolean doSubents = true) override;   \
    Acad::ErrorStatus setLinetypeScale(double newVal, Adesk::Boolean doSubents = true) override;    \
    Acad::ErrorStatus setVisibility(AcDb::Visibility newVal, Adesk::Boolean doSubents = true) override; \
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight newVal, Adesk::Boolean doSubents = true) override
