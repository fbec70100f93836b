/*
 * Builds and files the settings area groups are labelled with, for two sister classes whose common
 * methods come from one macro. A new object takes its text style from the working drawing and gets
 * one display component, which the methods reach by its index. Writing goes from the shared head
 * through the members of the one class that has its own to the shared text settings. Reading takes
 * the same path through readProps, which is handed a class's own part as a callable. DWG data
 * carries no field names, so each write function and its read counterpart must keep the same order
 * and types.
 */
#include "ArchAreaGroupDispProps.h"

#include "AcDbDatabase.h"
#include "AcDbObjectPointer.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbTextStyleTable.h"
#include "archPartialSpace.h"

namespace {

// Versions from this one up to, but not including, kCurrentVersion mark the older layout that
// readHead still accepts.
constexpr Adesk::Int16 kBirthVersion = 20;
// Filed by writeHead with each object. Raising it makes objects of version 30 fall into the range
// for which readHead expects an extra Boolean, so the test there has to change with it.
constexpr Adesk::Int16 kCurrentVersion = 30;

// The text style "Standard" of the working drawing; null without one.
AcDbObjectId standardTextStyle() {
    // The style is looked up in the working drawing, not in the drawing the object may later be
    // added to. The constructors call this, and dwgInFields later replaces the result with the
    // filed id.
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return AcDbObjectId::kNull;
    AcDbObjectPointer<AcDbTextStyleTable> table(db->textStyleTableId(), AcDb::kForRead);
    AcDbObjectId id;
    // The open status is tested first because the table pointer may only be used after a
    // successful open. Either failure ends in a null id, so the constructors need no error path.
    if (table.openStatus() != Acad::eOk || table->getAt(L"Standard", id) != Acad::eOk) id = AcDbObjectId::kNull;
    return id;
}

// Has to run in the constructor: TextWidthHeight takes component 0 without a test, and
// getDisplayComponents passes that pointer on. A further component would have to be added after
// this one to keep the index.
void addTextComponent(AecDispComponents& components) { components.add(L""); }

// Writes the base's data, the object version and the components, up to the data version.
Acad::ErrorStatus writeHead(const AecDbDispProps& props, const AecDispComponents& components, AcDbDwgFiler* filer,
                            Adesk::UInt16 dataVersion) {
    // The base class is named in the call to bypass the virtual call. An unqualified call would
    // land in the derived dwgOutFields, which calls writeHead again without end.
    if (Acad::ErrorStatus es = props.AecDbDispProps::dwgOutFields(filer); es != Acad::eOk) return es;
    // This version describes the layout up to the components, while the data version written after
    // them covers the members that follow. The two can therefore be raised separately.
    filer->writeInt16(kCurrentVersion);
    components.dwgOutFields(filer);
    filer->writeUInt16(dataVersion);
    return filer->filerStatus();
}

// Reads what writeHead wrote: a newer object or data version is 301. Objects of versions 20 to
// 29 carry one Boolean before the components, which is dropped.
Acad::ErrorStatus readHead(AecDbDispProps& props, AecDispComponents& components, AcDbDwgFiler* filer,
                           const AcRxClass* level, Adesk::UInt16 dataVersion) {
    // Qualified for the same reason as in writeHead: the virtual call would come back here through
    // readProps.
    if (Acad::ErrorStatus es = props.AecDbDispProps::dwgInFields(filer); es != Acad::eOk) return es;
    Adesk::Int16 version = 0;
    if (filer->readInt16(&version) != Acad::eOk) return filer->filerStatus();
    // Recorded before the version is judged, so it is also set for an object that is then refused.
    props.setFiledVersion(level, version);
    // Must come before any further read, since the layout behind a newer version is unknown. With
    // eMakeMeProxy the drawing database keeps the object as a proxy instead of rejecting the
    // drawing.
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    // Version 25, for example, has one Boolean to skip, and version 30 goes straight on to the
    // components. Without the skip, everything after it would be read one field out of place.
    if (version >= kBirthVersion && version < kCurrentVersion) {
        Adesk::Boolean dropped = Adesk::kFalse;
        filer->readBoolean(&dropped);
    }
    if (Acad::ErrorStatus es = components.dwgInFields(filer); es != Acad::eOk) return es;
    Adesk::UInt16 filed = 0;
    if (filer->readUInt16(&filed) != Acad::eOk) return filer->filerStatus();
    // A filed data version of 1 is accepted when the class's own is 1, and 2 gives eMakeMeProxy.
    // An equal or lower one is read with the present layout, as there is no branch for older data.
    return filed > dataVersion ? Acad::eMakeMeProxy : Acad::eOk;
}

}  // namespace

// What both classes share but their DWG data.
#define MELVOR_DISP_PROPS_DEFINE(CLASS, DXF_NAME, TEXT)                                                    \
    ACRX_DXF_DEFINE_MEMBERS(CLASS, AecDbDispProps, 23, 3, 1, DXF_NAME, MelvorDBX|Custom Application)       \
    CLASS::CLASS() : textStyle(standardTextStyle()) { addTextComponent(m_DispComps); }                     \
    CLASS::~CLASS() = default;                                                                             \
    Acad::ErrorStatus CLASS::open(CLASS*& props, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {  \
        return aecOpenObject(props, id, mode, openErased);                                                 \
    }                                                                                                      \
    Acad::ErrorStatus CLASS::openTrans(CLASS*& props, AcDbObjectId id, AcDb::OpenMode, bool) {             \
        props = nullptr;                                                                                   \
        return id.isNull() ? Acad::eNullObjectId : Acad::eInvalidInput;                                    \
    }                                                                                                      \
    Acad::ErrorStatus CLASS::audit(AcDbAuditInfo* info) { return AecDbDispProps::audit(info); }            \
    Acad::ErrorStatus CLASS::dxfOutFields(AcDbDxfFiler* filer) const {                                     \
        if (filer->filerType() == AcDb::kFileFiler) return Acad::eNotImplementedYet;                       \
        return AecDbDispProps::dxfOutFields(filer);                                                        \
    }                                                                                                      \
    Acad::ErrorStatus CLASS::dxfInFields(AcDbDxfFiler* filer) {                                            \
        if (!aecDxfEntryTest(filer)) return aecRefuseDxfIn(filer);                                         \
        return AecDbDispProps::dxfInFields(filer);                                                         \
    }                                                                                                      \
    void CLASS::subSetDatabaseDefaults(AcDbDatabase* db) {                                                 \
        if (!isWriteEnabled()) return;                                                                     \
        AecDbDispProps::subSetDatabaseDefaults(db);                                                        \
        m_DispComps.setToStandard(db);                                                                     \
    }                                                                                                      \
    Acad::ErrorStatus CLASS::setToStandard(AcDbDatabase* db) {                                             \
        if (Acad::ErrorStatus es = AecDbDispProps::setToStandard(db); es != Acad::eOk) return es;          \
        m_DispComps.setToStandard(db);                                                                     \
        return Acad::eOk;                                                                                  \
    }                                                                                                      \
    void CLASS::getDisplayComponents(std::vector<std::wstring>& names, std::vector<AecDispCompEnt*>& comps) { \
        names.emplace_back(melvorText(TEXT).GetString());                                                  \
        comps.push_back(TextWidthHeight());                                                                \
    }

// The number is handed to melvorText for the component's display name. In both classes
// dxfOutFields leaves before the base writes anything when the target is a DXF file, and
// subSetDatabaseDefaults does nothing unless the object is open for write. setToStandard touches
// the component only after the base has succeeded.
MELVOR_DISP_PROPS_DEFINE(ArchAreaGroupDispProps, ARCH_AREA_GROUP_DISPROP, 9)
MELVOR_DISP_PROPS_DEFINE(ArchAreaGroupPaDispProps, ARCH_AREA_GROUP_PA_DISPROP, 11)

#undef MELVOR_DISP_PROPS_DEFINE

namespace {

// The text settings both classes file last: height, style, decimals, suffix.
template <class Props>
Acad::ErrorStatus writeTextSettings(const Props& props, AcDbDwgFiler* filer) {
    // readProps reads these four values back in this order, so a change here needs the same change
    // there and a new data version.
    filer->writeDouble(props.textHeight);
    // Filed as a hard pointer, which makes the style count as referenced, so a purge does not
    // remove it while these properties use it.
    filer->writeHardPointerId(props.textStyle);
    filer->writeInt16(props.decimals);
    filer->writeString(props.areaSuffix);
    return filer->filerStatus();
}

// Reads a class's data inside the AEC filing scopes: the head, the members before the text
// settings (`readOwn`), then the text settings.
template <class Props, class ReadOwn>
Acad::ErrorStatus readProps(Props& props, AcDbDwgFiler* filer, ReadOwn readOwn) {
    // Both scopes are locals that live until the return, so the head, the class's own members and
    // the text settings are all read inside them, on the early return too.
    AecDbFilingScope scope(filer, &props, Props::desc());
    AecDbVersionScope versions(filer, &props, Props::desc());
    if (Acad::ErrorStatus es = readHead(props, props.m_DispComps, filer, Props::desc(), Props::kDataVersion);
        es != Acad::eOk)
        return es;
    // Runs only after the head was accepted, and at the place where dwgOutFields writes the
    // class's own members.
    readOwn();
    filer->readDouble(&props.textHeight);
    // The filer reads into a hard pointer id, whereas the member is a plain object id, hence the
    // detour through a local.
    AcDbHardPointerId style;
    filer->readHardPointerId(&style);
    props.textStyle = style;
    filer->readInt16(&props.decimals);
    filer->readString(props.areaSuffix);
    // The single reads after the head are not tested; the filer's status stands for them all. When
    // it is not eOk, some members may already hold new values.
    return filer->filerStatus();
}

}  // namespace

Acad::ErrorStatus ArchAreaGroupDispProps::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = writeHead(*this, m_DispComps, filer, kDataVersion); es != Acad::eOk) return es;
    // Filed inverted: 0 means the check is shown. The value comes from showAreaCheck alone, so
    // changing areaCheckOff has no effect on what is written.
    filer->writeInt16(showAreaCheck ? 0 : 1);
    filer->writeDouble(factor);
    filer->writeDouble(areaTextOffset);
    return writeTextSettings(*this, filer);
}

Acad::ErrorStatus ArchAreaGroupDispProps::dwgInFields(AcDbDwgFiler* filer) {
    return readProps(*this, filer, [&] {
        filer->readInt16(&areaCheckOff);
        // Only the lowest bit counts: 0 and 2 show the check, 1 and 3 hide it. A filed 3 stays 3
        // in areaCheckOff but is written as 1 the next time.
        showAreaCheck = (areaCheckOff & 1) == 0;
        filer->readDouble(&factor);
        filer->readDouble(&areaTextOffset);
    });
}

// This class has no members of its own to file, so the text settings follow the data version
// directly.
Acad::ErrorStatus ArchAreaGroupPaDispProps::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = writeHead(*this, m_DispComps, filer, kDataVersion); es != Acad::eOk) return es;
    return writeTextSettings(*this, filer);
}

Acad::ErrorStatus ArchAreaGroupPaDispProps::dwgInFields(AcDbDwgFiler* filer) {
    // The empty callable matches dwgOutFields, which writes nothing between the head and the text
    // settings.
    return readProps(*this, filer, [] {});
}
