// Schedule-table styles and the tables the host's table command makes.
#include "AecDictionaries.h"
#include "AecFiling.h"
#include "AecPropertySets.h"

AcDbObjectId AecDbScheduleTable::styleId() const {
    assertReadEnabled();
    return m_styleId;
}

Acad::ErrorStatus AecDbScheduleTable::setStyle(AcDbObjectId styleId) {
    assertWriteEnabled();
    m_styleId = styleId;
    return Acad::eOk;
}

Adesk::Int32 AecDbScheduleTable::rows() const {
    assertReadEnabled();
    return m_rows;
}

// A negative count is refused before assertWriteEnabled, so a rejected call neither marks the
// table as modified nor records undo.
Acad::ErrorStatus AecDbScheduleTable::setRows(Adesk::Int32 rows) {
    if (rows < 0) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_rows = rows;
    return Acad::eOk;
}

// The order is base fields, version, style id, row count, and dwgInFields must read them in the
// same order. The hard pointer keeps the style from being purged while a table uses it.
Acad::ErrorStatus AecDbScheduleTable::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbGeo::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeHardPointerId(m_styleId);
    filer->writeInt32(m_rows);
    return filer->filerStatus();
}

// Style and rows are read into locals and assigned together once the count has passed its check,
// so a failed read leaves both members as they were, though the base class may already have taken
// its fields.
Acad::ErrorStatus AecDbScheduleTable::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbScheduleTable::desc());
    AecDbVersionScope versions(filer, this, AecDbScheduleTable::desc());
    if (Acad::ErrorStatus es = AecDbGeo::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbScheduleTable::desc()); es != Acad::eOk) return es;
    AcDbHardPointerId style;
    Adesk::Int32 rows = 0;
    filer->readHardPointerId(&style);
    if (filer->readInt32(&rows) != Acad::eOk) return filer->filerStatus();
    if (rows < 0) return Acad::eInvalidInput;
    m_styleId = style;
    m_rows = rows;
    return Acad::eOk;
}

// The subclass marker has to match the name dxfInFields gives to readGroups, and codes 340 (style)
// and 90 (rows) the ones it tests for.
Acad::ErrorStatus AecDbScheduleTable::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbGeo::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbScheduleTable");
    filer->writeObjectId(aecdb::dxf(340), m_styleId);
    filer->writeInt32(aecdb::dxf(90), m_rows);
    return filer->filerStatus();
}

// The locals start from the current members, so a group absent from the input keeps its value:
// with only a 340 group the style changes and the rows stay. The groups may come in either order,
// and a repeated one overwrites the earlier.
Acad::ErrorStatus AecDbScheduleTable::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbGeo::dxfInFields(filer); es != Acad::eOk) return es;
    AcDbObjectId style = m_styleId;
    Adesk::Int32 rows = m_rows;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbScheduleTable", [&](const resbuf& rb) {
        if (rb.restype == 340) style = aecdb::idOf(rb);
        if (rb.restype == 90) rows = rb.resval.rlong;
    });
    if (es != Acad::eOk) return es;
    if (rows < 0) return Acad::eBadDxfSequence;
    m_styleId = style;
    m_rows = rows;
    return Acad::eOk;
}

Acad::ErrorStatus aecAddTableStyle(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id) {
    return aecdb::addTo(db, kAecTableStyles, name, new AecDbTableStyle(), id);
}

// The id is nulled first, so a caller never sees a stale one after a failure. A dictionary that
// cannot be opened is reported as eNoDatabase, just like a null database.
Acad::ErrorStatus aecProvideTableStyles(AcDbDatabase* db, AcDbObjectId& dictionaryId) {
    dictionaryId.setNull();
    if (db == nullptr) return Acad::eNoDatabase;
    aecdb::Opened<AcDbDictionary> styles(aecdb::namedDictionary(db, kAecTableStyles, AcDb::kForRead, true));
    if (!styles) return Acad::eNoDatabase;
    dictionaryId = styles->objectId();
    return Acad::eOk;
}
