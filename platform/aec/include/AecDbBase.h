// Base classes of the AEC objects and their filing conventions.
//
// Every AEC class reports a birth and a current version (20 and 30 unless a class says
// otherwise) and writes its version as Int16 after its parent's fields. Reading a level runs
// inside the two filing scopes below; the version read is kept per class level as the object's
// filed version. DXF: classes whose data has no DXF form answer status 1 (eNotImplementedYet)
// for output to a DXF file (the drawing file then keeps their DWG data as binary chunks) and
// refuse DXF input into a new object with status 52 and the standard message.
#pragma once

#include <map>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbObject.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"

class AcDbDwgFiler;
class AcDbDxfFiler;

// The filed versions of an object, one per class level.
class AecFiledVersions {
public:
    // The version a level was read with; 0 when it was not read from a filer.
    Adesk::Int16 filedVersion(const AcRxClass* level) const;
    void setFiledVersion(const AcRxClass* level, Adesk::Int16 version);

private:
    friend class AecDbVersionScope;
    std::map<const AcRxClass*, Adesk::Int16> m_versions;
};

class AecDbObject : public AcDbObject, public AecFiledVersions {
public:
    ACRX_DECLARE_MEMBERS(AecDbObject);
    virtual Adesk::Int16 AecBirthVersion() const { return 20; }
    virtual Adesk::Int16 AecCurrentVersion() const { return 30; }
};

class AecDbEntity : public AcDbEntity, public AecFiledVersions {
public:
    ACRX_DECLARE_MEMBERS(AecDbEntity);
    virtual Adesk::Int16 AecBirthVersion() const { return 20; }
    virtual Adesk::Int16 AecCurrentVersion() const { return 30; }
    // The entity's style; null for entities without one.
    virtual AcDbObjectId styleId() const { return AcDbObjectId(); }
    // Marks the graphics modified after a change of the entity's property data.
    void propertyDataChanged();

protected:
    // Explodes into what the entity's representations of the current top view set draw (see
    // AecStream.h): segments as LINEs, entity copies as they are; eNotApplicable when nothing
    // is drawn.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
};

// An object kept by name in one of the AEC dictionaries of a drawing.
class AecDbDictRecord : public AecDbObject {
public:
    ACRX_DECLARE_MEMBERS(AecDbDictRecord);
};

// An AEC entity placed by a location and a rotation about the z axis: its coordinate system is
// translation(location) * Rz(rotation). DWG: version, Point3d location, Double rotation. DXF:
// 100 "AecDbGeo", 10 location, 50 rotation (radians).
class AecDbGeo : public AecDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AecDbGeo);
    AcGePoint3d location() const;
    Acad::ErrorStatus setLocation(const AcGePoint3d& location);
    double rotation() const;
    Acad::ErrorStatus setRotation(double radians);
    void getEcs(AcGeMatrix3d& ecs) const override;
    // Takes location and rotation from a coordinate system of the same form.
    Acad::ErrorStatus setEcs(const AcGeMatrix3d& ecs);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    // The coordinate system the transform makes of the entity's, with its origin and axes.
    AcGeMatrix3d transformedEcs(const AcGeMatrix3d& xform, AcGePoint3d& origin, AcGeVector3d& x, AcGeVector3d& y,
                                AcGeVector3d& z) const;

private:
    AcGePoint3d m_location;
    double m_rotation = 0.0;
};

// A style kept by name in one of the AEC style dictionaries, with a description. DWG: version,
// String description. DXF: 100 "AecDbStyle", 3 description.
class AecDbStyle : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbStyle);
    const ACHAR* description() const;
    Acad::ErrorStatus setDescription(const ACHAR* text);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::wstring m_description;
};

// The style `name` of the style dictionary `dictionaryName` (a key of the named-object
// dictionary), found without regard to case; eKeyNotFound when there is none.
Acad::ErrorStatus aecFindStyle(AcDbDatabase* db, const ACHAR* dictionaryName, const ACHAR* name, AcDbObjectId& id);
// The style `name` of the dictionary, made (a new object of `styleClass`) when missing.
Acad::ErrorStatus aecProvideStyle(AcDbDatabase* db, const ACHAR* dictionaryName, const ACHAR* name,
                                  AcRxClass* styleClass, AcDbObjectId& id);
// The name a style is kept under; empty for a null id or an object outside a dictionary.
std::wstring aecStyleName(AcDbObjectId styleId);

// Posts a new entity: gives it the database's defaults and appends it to the database's current
// space, then closes it. The entity is taken over (deleted when the append fails).
Acad::ErrorStatus aecPostToDatabase(AcDbEntity* entity, AcDbDatabase* db, AcDbObjectId& id);

// The first filing scope: marks the object's class level as being read from the filer, so that
// nested reads can tell which level they belong to.
class AecDbFilingScope {
public:
    AecDbFilingScope(AcDbDwgFiler* filer, const AcDbObject* object, const AcRxClass* level);
    ~AecDbFilingScope();
    AecDbFilingScope(const AecDbFilingScope&) = delete;
    AecDbFilingScope& operator=(const AecDbFilingScope&) = delete;
    // The level of `object` being read now; null outside any scope of it.
    static const AcRxClass* currentLevel(const AcDbObject* object);

private:
    const AcDbObject* m_object;
};

// The second filing scope: when the read fails, the level's filed version is put back as it
// was before the read.
class AecDbVersionScope {
public:
    AecDbVersionScope(AcDbDwgFiler* filer, AecFiledVersions* object, const AcRxClass* level);
    ~AecDbVersionScope();
    AecDbVersionScope(const AecDbVersionScope&) = delete;
    AecDbVersionScope& operator=(const AecDbVersionScope&) = delete;

private:
    AcDbDwgFiler* m_filer;
    AecFiledVersions* m_object;
    const AcRxClass* m_level;
    bool m_had;
    Adesk::Int16 m_before;
};

// The standard DXF entry test: DXF data may be read only into an existing object.
bool aecDxfEntryTest(AcDbDxfFiler* filer);
// The standard message recorded with status 52 when the entry test fails.
inline constexpr const ACHAR* kAecDxfEntryMessage = L"AEC object data is read from DXF only into an existing object.";
// Records the standard message on the filer and answers 52 (eBadDxfSequence).
Acad::ErrorStatus aecRefuseDxfIn(AcDbDxfFiler* filer);

// Reads an Int32 count of items: eInvalidInput for a negative one, else the filer's status.
Acad::ErrorStatus aecReadCount(AcDbDwgFiler* filer, Adesk::Int32& count);

// Opens the object of `id` as a T: eNullObjectId (16) for a null id, eNotThatKindOfClass (46)
// when it is of another class (it is closed again), else the status of opening it.
template <class T>
Acad::ErrorStatus aecOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    object = nullptr;
    if (id.isNull()) return Acad::eNullObjectId;
    AcDbObject* opened = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbObject(opened, id, mode, openErased); es != Acad::eOk) return es;
    object = T::cast(opened);
    if (object == nullptr) {
        opened->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

// Yes/no overrides of a style, one per kind, kept in the style's extension dictionary under
// "AEC_OVERRIDE_<kind>". Setting one makes it when the style has none; eInvalidInput for an
// empty kind.
Acad::ErrorStatus aecSetStyleOverride(AcDbObjectId styleId, const ACHAR* kind, bool value);
// The override of the kind; eKeyNotFound when the style has none.
Acad::ErrorStatus aecGetStyleOverride(AcDbObjectId styleId, const ACHAR* kind, bool& value);
