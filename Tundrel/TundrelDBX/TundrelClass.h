// The members every drawing-object class of TundrelDBX shares: the run-time class registered
// with DWG version 23, maintenance release 3, proxy flags 1 (erase allowed) and the application
// "TundrelDBX|Custom Application"; AEC birth version 20 and current version 30, also kept in two
// class constants m_AecBirthVersion<class> and m_AecCurrentVersion<class>; open and openTrans
// by id; and the filing rule.
//
// DWG: each class level writes its parent's fields, then its version 30, then its own fields.
// Reading a level runs inside the two AEC filing scopes: the parent's fields, the version (kept
// as the level's filed version; above 30 refused with 301; from 20 to 29 followed by one Boolean
// that is read and dropped), then the level's own fields.
// DXF: no class adds DXF fields. Output to a DXF file answers 1 and writes nothing (the drawing
// file keeps the DWG data); other DXF filers get the parent's data. Input goes through the
// parent only into an existing object; otherwise 52 with the standard message.
#pragma once

#include "AcDbAuditInfo.h"
#include "AcDbObjectPointer.h"
#include "CString.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AecDbBase.h"
#include "rxclass.h"

#ifndef TUNDRELDBX_EXPORT
#define TUNDRELDBX_EXPORT
#endif

namespace tundrel {

inline constexpr Adesk::Int16 kBirthVersion = 20;
inline constexpr Adesk::Int16 kCurrentVersion = 30;

// Reads the version of one class level after its parent's fields (see above); the filer's
// status, or 301 for a newer version.
Acad::ErrorStatus readLevelVersion(AcDbDwgFiler* filer, AecFiledVersions* object, const AcRxClass* level);

// Opens the object of `id` as a T: 16 for a null id, 46 for an object of another class (closed
// again), else the status of the open.
template <class T>
Acad::ErrorStatus openAs(T*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
    return aecOpenObject(object, id, mode, openErased);
}

// An object that a function hands back open (a dictionary entry, the display properties in
// force, a product dictionary), held until it leaves scope; null stays null.
template <class T>
AcDbObjectPointer<T> heldOpen(T* object) {
    AcDbObjectPointer<T> held;
    held.acquire(object);
    return held;
}

// As openAs, through the transaction manager of the id's drawing: drawings here carry none, so
// any id but a null one (16) answers 3.
template <class T>
Acad::ErrorStatus openTransAs(T*& object, AcDbObjectId id) {
    object = nullptr;
    return id.isNull() ? Acad::eNullObjectId : Acad::eInvalidInput;
}

// The DWG filing of plain display properties around their own values: the host's fields, version
// 30, the component collection, the data version (a newer one than Props::kDataVersion is refused
// with 301), the values; the data version then becomes the current one.
template <class Props, class WriteValues>
Acad::ErrorStatus writePlainProps(const Props* props, AcDbDwgFiler* filer, WriteValues writeValues) {
    if (Acad::ErrorStatus es = props->AecDbDispProps::dwgOutFields(filer); es != Acad::eOk) return es;
    filer->writeInt16(tundrel::kCurrentVersion);
    props->m_DispComps.dwgOutFields(filer);
    filer->writeInt16(Props::kDataVersion);
    writeValues();
    return filer->filerStatus();
}

template <class Props, class ReadValues>
Acad::ErrorStatus readPlainProps(Props* props, AcDbDwgFiler* filer, ReadValues readValues) {
    AecDbFilingScope scope(filer, props, Props::desc());
    AecDbVersionScope versions(filer, props, Props::desc());
    if (Acad::ErrorStatus es = props->AecDbDispProps::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = tundrel::readLevelVersion(filer, props, Props::desc()); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = props->m_DispComps.dwgInFields(filer); es != Acad::eOk) return es;
    Adesk::Int16 dataVersion = 0;
    if (filer->readInt16(&dataVersion) != Acad::eOk) return filer->filerStatus();
    if (dataVersion > Props::kDataVersion) return Acad::eMakeMeProxy;
    readValues(dataVersion);
    props->m_nDataVersion = Props::kDataVersion;
    return filer->filerStatus();
}

}  // namespace tundrel

// In the class body.
#define TUNDREL_DECLARE_MEMBERS(CLASS)                                                                     \
    ACRX_DECLARE_MEMBERS(CLASS);                                                                            \
    static constexpr Adesk::Int16 m_AecBirthVersion##CLASS = tundrel::kBirthVersion;                        \
    static constexpr Adesk::Int16 m_AecCurrentVersion##CLASS = tundrel::kCurrentVersion;                    \
    static Acad::ErrorStatus open(CLASS*& object, AcDbObjectId id, AcDb::OpenMode mode,                     \
                                  bool openErased = false);                                                 \
    static Acad::ErrorStatus openTrans(CLASS*& object, AcDbObjectId id, AcDb::OpenMode mode,                \
                                       bool openErased = false);                                            \
    Acad::ErrorStatus audit(AcDbAuditInfo* info) override;                                                  \
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;                                            \
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;                                     \
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;                                            \
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;                                     \
    Adesk::Int16 AecBirthVersion() const override { return m_AecBirthVersion##CLASS; }                      \
    Adesk::Int16 AecCurrentVersion() const override { return m_AecCurrentVersion##CLASS; }

// In the class's source: everything but the DWG filing.
#define TUNDREL_DEFINE_MEMBERS(CLASS, PARENT, DXF_NAME)                                                     \
    ACRX_DXF_DEFINE_MEMBERS(CLASS, PARENT, 23, 3, 1, DXF_NAME, TundrelDBX|Custom Application)               \
    Acad::ErrorStatus CLASS::open(CLASS*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {  \
        return tundrel::openAs(object, id, mode, openErased);                                               \
    }                                                                                                       \
    Acad::ErrorStatus CLASS::openTrans(CLASS*& object, AcDbObjectId id, AcDb::OpenMode, bool) {             \
        return tundrel::openTransAs(object, id);                                                            \
    }                                                                                                       \
    Acad::ErrorStatus CLASS::audit(AcDbAuditInfo* info) { return PARENT::audit(info); }                     \
    Acad::ErrorStatus CLASS::dxfOutFields(AcDbDxfFiler* filer) const {                                      \
        if (filer->filerType() == AcDb::kFileFiler) return Acad::eNotImplementedYet;                        \
        return PARENT::dxfOutFields(filer);                                                                 \
    }                                                                                                       \
    Acad::ErrorStatus CLASS::dxfInFields(AcDbDxfFiler* filer) {                                             \
        if (!aecDxfEntryTest(filer)) return aecRefuseDxfIn(filer);                                          \
        return PARENT::dxfInFields(filer);                                                                  \
    }

// The DWG filing of a class level without fields of its own.
#define TUNDREL_DEFINE_PLAIN_FILING(CLASS, PARENT)                                                          \
    Acad::ErrorStatus CLASS::dwgOutFields(AcDbDwgFiler* filer) const {                                      \
        if (Acad::ErrorStatus es = PARENT::dwgOutFields(filer); es != Acad::eOk) return es;                 \
        filer->writeInt16(m_AecCurrentVersion##CLASS);                                                      \
        return filer->filerStatus();                                                                        \
    }                                                                                                       \
    Acad::ErrorStatus CLASS::dwgInFields(AcDbDwgFiler* filer) {                                             \
        AecDbFilingScope scope(filer, this, CLASS::desc());                                                 \
        AecDbVersionScope versions(filer, this, CLASS::desc());                                             \
        if (Acad::ErrorStatus es = PARENT::dwgInFields(filer); es != Acad::eOk) return es;                  \
        return tundrel::readLevelVersion(filer, this, CLASS::desc());                                       \
    }

// Both.
#define TUNDREL_DEFINE_CLASS(CLASS, PARENT, DXF_NAME) \
    TUNDREL_DEFINE_MEMBERS(CLASS, PARENT, DXF_NAME)   \
    TUNDREL_DEFINE_PLAIN_FILING(CLASS, PARENT)

// A display representation of the module that names its display-name text and display
// properties class: declared in the class body, defined in the source. The text is fetched by
// number from the module's language library.
#define TUNDREL_DECLARE_REP_NAMING()                                   \
    void viewTypeDisplayName(std::wstring& name) const override;      \
    AcRxClass* displayPropsClass() const override;

#define TUNDREL_DEFINE_REP_NAMING(CLASS, TEXT_NUMBER, PROPS_CLASS)                                        \
    void CLASS::viewTypeDisplayName(std::wstring& name) const { name = tundrelText(TEXT_NUMBER).GetString(); } \
    AcRxClass* CLASS::displayPropsClass() const { return PROPS_CLASS::desc(); }

// The text of `number` in the module's language library (TundrelDBXApp.h).
TUNDRELDBX_EXPORT CString tundrelText(unsigned int number);

// Display properties without display components of their own: their component collection
// m_DispComps stays empty and is filed all the same; the label members keep their values when
// the properties are reset.
#define TUNDREL_DECLARE_PLAIN_PROPS(CLASS)                                                                   \
    TUNDREL_DECLARE_MEMBERS(CLASS)                                                                            \
    void subSetDatabaseDefaults(AcDbDatabase* db) override;                                                   \
    Acad::ErrorStatus setToStandard(AcDbDatabase* db) override;                                               \
    void getDisplayComponents(std::vector<std::wstring>& names, std::vector<AecDispCompEnt*>& comps) override; \
    AecDispComponents m_DispComps;

#define TUNDREL_DEFINE_PLAIN_PROPS(CLASS)                                                                \
    void CLASS::subSetDatabaseDefaults(AcDbDatabase* db) {                                                \
        if (!isWriteEnabled()) return;                                                                    \
        AecDbDispProps::subSetDatabaseDefaults(db);                                                       \
        m_DispComps.setToStandard(db);                                                                    \
    }                                                                                                     \
    Acad::ErrorStatus CLASS::setToStandard(AcDbDatabase* db) {                                            \
        if (Acad::ErrorStatus es = AecDbDispProps::setToStandard(db); es != Acad::eOk) return es;         \
        m_DispComps.setToStandard(db);                                                                    \
        return Acad::eOk;                                                                                 \
    }                                                                                                     \
    void CLASS::getDisplayComponents(std::vector<std::wstring>&, std::vector<AecDispCompEnt*>&) {}

// A representation that draws nothing and carries display properties for the plan
// representations (installation values, formula sets).
#define TUNDREL_DECLARE_CARRIER_REP(CLASS, BASE)                                \
    class TUNDRELDBX_EXPORT CLASS : public BASE {                               \
    public:                                                                     \
        TUNDREL_DECLARE_MEMBERS(CLASS)                                          \
        TUNDREL_DECLARE_REP_NAMING()                                            \
        int draw(AecStreamAcad* stream, AecDispRepTData* data) override;        \
    };

#define TUNDREL_DEFINE_CARRIER_REP(CLASS, BASE, DXF_NAME, TEXT_NUMBER, PROPS_CLASS) \
    TUNDREL_DEFINE_CLASS(CLASS, BASE, DXF_NAME)                                     \
    TUNDREL_DEFINE_REP_NAMING(CLASS, TEXT_NUMBER, PROPS_CLASS)                      \
    int CLASS::draw(AecStreamAcad*, AecDispRepTData*) { return 0; }
