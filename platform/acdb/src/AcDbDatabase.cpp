/*
 * Builds, serves and tears down a drawing database whose data lives in a Store. The constructor
 * creates nine symbol tables and the named objects dictionary, keeps their ids as roots and, if
 * asked, adds the default records and makes some of them current. The getters open containers
 * through those roots. Header variables are read from the store's header, and the setters change
 * them through changeHeader() under the variable's name. Undo, handles, reactors and the file name
 * are passed on to the store. The destructor says goodbye to the reactors before it destroys the
 * objects.
 */
#include "AcDbDatabase.h"

#include <algorithm>

#include "AcDbBlockTable.h"
#include "AcDbDatabaseReactor.h"
#include "AcDbDictionary.h"
#include "AcDbMlineStyle.h"
#include "AcDbDimStyleTable.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "AcDbRegAppTable.h"
#include "AcDbTextStyleTable.h"
#include "AcDbUCSTable.h"
#include "AcDbViewportTable.h"
#include "core/Lookup.h"
#include "core/Store.h"

using acdbcore::Store;

namespace acdbcore {

// The databases alive in this process, for the sharing rules of reading files.
std::vector<const AcDbDatabase*>& liveDatabases() {
    // A static inside the function is created on first use, so a database built during the
    // start-up of another source file already finds the list ready.
    static std::vector<const AcDbDatabase*> all;
    return all;
}

}  // namespace acdbcore

namespace {

// Adds a new container object (table or dictionary) straight to the store and closes it.
template <class T>
AcDbObjectId addRoot(Store& store) {
    // The store takes over the object and gives back its id. The object is still open after that
    // and must be closed, or later attempts to open it would meet an object in use.
    auto* obj = new T;
    AcDbObjectId id;
    store.addObject(obj, id);
    obj->close();
    return id;
}

// Adds a named record to a table and closes both; the record's id.
template <class TTable, class TRecord>
AcDbObjectId addRecord(AcDbObjectId tableId, TRecord* rec, const ACHAR* name) {
    TTable* table = nullptr;
    AcDbObjectId id;
    if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) {
        // The table could not be opened, so nobody has taken the record and it must be deleted
        // here. The id returned is still null.
        delete rec;
        return id;
    }
    // The name comes before add(), because the table files the record under it.
    rec->setName(name);
    // A record that was added belongs to the database and is merely closed; a refused one is still
    // ours and is deleted.
    if (table->add(id, rec) == Acad::eOk) rec->close();
    else delete rec;
    table->close();
    return id;
}

}  // namespace

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool noDocument)
    : m_store(std::make_unique<Store>(this)) {
    Store& s = *m_store;
    // Kept for hasDocument(), which returns the opposite.
    s.noDocument = noDocument;
    acdbcore::liveDatabases().push_back(this);
    // Building the drawing is not a change anybody can take back.
    s.undoLog().setDisabled(true);
    // The roots are filled in before the default records are made, since addRecord() opens the
    // tables by these ids.
    s.roots.blockTable = addRoot<AcDbBlockTable>(s);
    s.roots.layerTable = addRoot<AcDbLayerTable>(s);
    s.roots.textStyleTable = addRoot<AcDbTextStyleTable>(s);
    s.roots.linetypeTable = addRoot<AcDbLinetypeTable>(s);
    s.roots.viewTable = addRoot<AcDbViewTable>(s);
    s.roots.ucsTable = addRoot<AcDbUCSTable>(s);
    s.roots.viewportTable = addRoot<AcDbViewportTable>(s);
    s.roots.regAppTable = addRoot<AcDbRegAppTable>(s);
    s.roots.dimStyleTable = addRoot<AcDbDimStyleTable>(s);
    s.roots.namedObjects = addRoot<AcDbDictionary>(s);

    // Without the default drawing the database ends up with ten empty containers: no layer, no
    // linetype and no model space until somebody adds them.
    if (buildDefaultDrawing) {
        // ByBlock and ByLayer are real records of the linetype table, so CELTYPE and entities can
        // refer to them by id like other linetypes; setCeltype() accepts nothing but such records.
        auto* byBlock = new AcDbLinetypeTableRecord;
        const AcDbObjectId byBlockId = addRecord<AcDbLinetypeTable>(s.roots.linetypeTable, byBlock, L"ByBlock");
        auto* byLayer = new AcDbLinetypeTableRecord;
        const AcDbObjectId byLayerId = addRecord<AcDbLinetypeTable>(s.roots.linetypeTable, byLayer, L"ByLayer");
        auto* continuous = new AcDbLinetypeTableRecord;
        continuous->setComments(L"Solid line");
        const AcDbObjectId continuousId =
            addRecord<AcDbLinetypeTable>(s.roots.linetypeTable, continuous, L"Continuous");
        (void)byBlockId;

        auto* layer0 = new AcDbLayerTableRecord;
        // Layer 0 needs the id of Continuous, which is why the linetypes are made before the
        // layers.
        layer0->setLinetypeObjectId(continuousId);
        const AcDbObjectId layer0Id = addRecord<AcDbLayerTable>(s.roots.layerTable, layer0, L"0");

        auto* standard = new AcDbTextStyleTableRecord;
        standard->setFileName(L"txt");
        const AcDbObjectId standardId =
            addRecord<AcDbTextStyleTable>(s.roots.textStyleTable, standard, L"Standard");

        // modelSpaceId() and paperSpaceId() find these two blocks by exactly these names, so the
        // names here and there must agree.
        addRecord<AcDbBlockTable>(s.roots.blockTable, new AcDbBlockTableRecord, L"*Model_Space");
        addRecord<AcDbBlockTable>(s.roots.blockTable, new AcDbBlockTableRecord, L"*Paper_Space");
        addRecord<AcDbRegAppTable>(s.roots.regAppTable, new AcDbRegAppTableRecord, L"ACAD");
        // A new drawing shows its limits.
        auto* active = new AcDbViewportTableRecord;
        const acdbcore::Header& limits = s.header();
        // The view is centred on the limits and takes their size. Limits from (0, 0) to (12, 9)
        // would give the centre (6, 4.5), a height of 9 and a width of 12.
        active->setCenterPoint(AcGePoint2d((limits.limmin.x + limits.limmax.x) / 2.0,
                                           (limits.limmin.y + limits.limmax.y) / 2.0));
        active->setHeight(limits.limmax.y - limits.limmin.y);
        active->setWidth(limits.limmax.x - limits.limmin.x);
        addRecord<AcDbViewportTable>(s.roots.viewportTable, active, L"*Active");
        addRecord<AcDbDimStyleTable>(s.roots.dimStyleTable, new AcDbDimStyleTableRecord, L"Standard");

        AcDbDictionary* nod = nullptr;
        // If the dictionary cannot be opened, the drawing is built without these two entries and
        // the constructor goes on.
        if (acdbOpenObject(nod, s.roots.namedObjects, AcDb::kForWrite) == Acad::eOk) {
            AcDbObjectId groupsId;
            auto* groups = new AcDbDictionary;
            // Ownership passes to the database when setAt() succeeds, and then the new dictionary
            // is closed; otherwise it is deleted here.
            if (nod->setAt(L"ACAD_GROUP", groups, groupsId) == Acad::eOk) groups->close();
            else delete groups;
            // The multi-line styles, with "STANDARD".
            AcDbObjectId stylesId, standardId;
            // The standardId declared in this inner block receives the id of the multi-line style.
            // It hides the text style's id of the same name, which the header below uses.
            auto* styles = new AcDbDictionary;
            if (nod->setAt(L"ACAD_MLINESTYLE", styles, stylesId) == Acad::eOk) {
                // The style is added while its dictionary is still open from setAt(); the
                // dictionary is closed after that.
                auto* standardStyle = new AcDbMlineStyle;
                standardStyle->initMlineStyle();
                if (styles->setAt(L"STANDARD", standardStyle, standardId) == Acad::eOk) standardStyle->close();
                else delete standardStyle;
                styles->close();
            } else {
                delete styles;
            }
            nod->close();
        }

        // The header is copied, changed and put back whole with setHeaderRaw(), not through the
        // setters and changeHeader(). The records must exist by now, as their ids go into it.
        // Entities appended without a layer or linetype will then get layer 0 and ByLayer.
        acdbcore::Header header = s.header();
        header.clayer = layer0Id;
        header.celtype = byLayerId;
        header.textstyle = standardId;
        s.setHeaderRaw(header);
    }
    // Recording is possible again from here on. What was built above is not in the log, so undo
    // cannot take away the tables.
    s.undoLog().setDisabled(false);
}

AcDbDatabase::~AcDbDatabase() {
    // Leaves the list of live databases first, so that nobody finds this one there while it is
    // being taken apart.
    std::erase(acdbcore::liveDatabases(), this);
    // The reactors are told while the objects and the store still exist. They are not deleted, as
    // they belong to whoever added them.
    m_store->notifyDatabase([this](AcDbDatabaseReactor* r) { r->goodbye(this); });
    // The host must not keep a pointer to a database that is gone. A different working database
    // stays as it is.
    if (acdbHostApplicationServices()->workingDatabase() == this)
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // The objects go while m_store is still set, so that store() keeps working should one of them
    // need it during its destruction. The store itself is released after that.
    m_store->destroyObjects();
    m_store.reset();
}

// Gives a changeable store even from a const database, which is what lets const methods such as
// addReactor() alter the reactor list.
acdbcore::Store& AcDbDatabase::store() const { return *m_store; }

// ---- Objects -----------------------------------------------------------------------------------

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* pObj) {
    AcDbObjectId id;
    return addAcDbObject(id, pObj);
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj) {
    return m_store->addObject(pObj, objId);
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound,
                                                const AcDbHandle& objHandle, Adesk::UInt32) {
    if (objHandle.isNull()) return Acad::eNullHandle;
    // With createIfNotFound an unknown handle gets a stub, so a reference can be given an id
    // before its object exists. Without it a stub that has no object counts as unknown, and retId
    // is left unchanged.
    AcDbStub* stub = createIfNotFound ? m_store->makeStub(objHandle) : m_store->stubOf(objHandle);
    if (stub == nullptr || (!createIfNotFound && stub->object == nullptr)) return Acad::eUnknownHandle;
    retId = AcDbObjectId(stub);
    return Acad::eOk;
}

// ---- Tables and dictionaries -------------------------------------------------------------------

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& p, AcDb::OpenMode m) {
    // This getter and the nine after it open a root container in the given mode and return the
    // status of that open. A container that was opened must be closed by the caller.
    return acdbOpenObject(p, m_store->roots.blockTable, m);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& p, AcDb::OpenMode m) {
    return acdbOpenObject(p, m_store->roots.layerTable, m);
}
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& p, AcDb::OpenMode m) {
    return acdbOpenObject(p, m_store->roots.linetypeTable, m);
}
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& p, AcDb::OpenMode m) {
    return acdbOpenObject(p, m_store->roots.textStyleTable, m);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& p, AcDb::OpenMode m) {
    return acdbOpenObject(p, m_store->roots.regAppTable, m);
}
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& p, AcDb::OpenMode m) {
    return acdbOpenObject(p, m_store->roots.viewportTable, m);
}
Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& p, AcDb::OpenMode m) {
    return acdbOpenObject(p, m_store->roots.viewTable, m);
}
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& p, AcDb::OpenMode m) {
    return acdbOpenObject(p, m_store->roots.ucsTable, m);
}
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& p, AcDb::OpenMode m) {
    return acdbOpenObject(p, m_store->roots.dimStyleTable, m);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& p, AcDb::OpenMode m) {
    return acdbOpenObject(p, m_store->roots.namedObjects, m);
}

// The ids of the same roots, for callers who do not need the container opened.
AcDbObjectId AcDbDatabase::blockTableId() const { return m_store->roots.blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return m_store->roots.layerTable; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return m_store->roots.linetypeTable; }
AcDbObjectId AcDbDatabase::textStyleTableId() const { return m_store->roots.textStyleTable; }
AcDbObjectId AcDbDatabase::regAppTableId() const { return m_store->roots.regAppTable; }
AcDbObjectId AcDbDatabase::viewportTableId() const { return m_store->roots.viewportTable; }
AcDbObjectId AcDbDatabase::viewTableId() const { return m_store->roots.viewTable; }
AcDbObjectId AcDbDatabase::UCSTableId() const { return m_store->roots.ucsTable; }
AcDbObjectId AcDbDatabase::dimStyleTableId() const { return m_store->roots.dimStyleTable; }
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return m_store->roots.namedObjects; }

AcDbObjectId AcDbDatabase::groupDictionaryId() const {
    // Peeks at the dictionary without opening it, so there is nothing to close. The id stays null
    // when the dictionary is not there.
    auto* nod = AcDbDictionary::cast(Store::peek(m_store->roots.namedObjects));
    AcDbObjectId id;
    if (nod != nullptr) nod->getAt(L"ACAD_GROUP", id);
    return id;
}

AcDbObjectId AcDbDatabase::byLayerLinetype() const {
    // The record is looked up by name at each call, not remembered. In a database made without the
    // default drawing it is found once a record of that name has been added.
    return acdbcore::findRecordId(m_store->roots.linetypeTable, L"ByLayer");
}
AcDbObjectId AcDbDatabase::byBlockLinetype() const {
    return acdbcore::findRecordId(m_store->roots.linetypeTable, L"ByBlock");
}
AcDbObjectId AcDbDatabase::continuousLinetype() const {
    return acdbcore::findRecordId(m_store->roots.linetypeTable, L"Continuous");
}
AcDbObjectId AcDbDatabase::modelSpaceId() const {
    return acdbcore::findRecordId(m_store->roots.blockTable, L"*Model_Space");
}
AcDbObjectId AcDbDatabase::paperSpaceId() const {
    return acdbcore::findRecordId(m_store->roots.blockTable, L"*Paper_Space");
}
// Follows TILEMODE: true gives model space, false paper space. Nothing is stored, so a
// setTilemode() shows at the next call.
AcDbObjectId AcDbDatabase::currentSpaceId() const { return tilemode() ? modelSpaceId() : paperSpaceId(); }

// ---- Header variables --------------------------------------------------------------------------

#define ACDB_HEADER_VAR(GETTER, SETTER, TYPE, FIELD, NAME)                               \
    TYPE AcDbDatabase::GETTER() const { return m_store->header().FIELD; }                 \
    Acad::ErrorStatus AcDbDatabase::SETTER(TYPE value) {                                  \
        m_store->changeHeader(NAME, [&](acdbcore::Header& h) { h.FIELD = value; });       \
        return Acad::eOk;                                                                 \
    }

// The same pair of methods as ACDB_HEADER_VAR makes, except that the setter takes its value by
// const reference, which suits class types such as points and colours.
#define ACDB_HEADER_REF_VAR(GETTER, SETTER, TYPE, FIELD, NAME)                           \
    TYPE AcDbDatabase::GETTER() const { return m_store->header().FIELD; }                 \
    Acad::ErrorStatus AcDbDatabase::SETTER(const TYPE& value) {                           \
        m_store->changeHeader(NAME, [&](acdbcore::Header& h) { h.FIELD = value; });       \
        return Acad::eOk;                                                                 \
    }

namespace {

// An id header variable must name a live record of the given table.
bool isRecordOf(AcDbObjectId id, AcDbObjectId tableId) {
    // peekTable() opens nothing, so no close is needed. A missing table makes the answer false.
    auto* table = acdbcore::peekTable(tableId);
    return table != nullptr && table->has(id);
}

}  // namespace

AcDbObjectId AcDbDatabase::clayer() const { return m_store->header().clayer; }
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId objId) {
    // The id is checked because appendAcDbEntity() hands the current layer to entities that have
    // none. A refused id leaves the header unchanged.
    if (!isRecordOf(objId, m_store->roots.layerTable)) return Acad::eInvalidInput;
    m_store->changeHeader(L"CLAYER", [&](acdbcore::Header& h) { h.clayer = objId; });
    return Acad::eOk;
}
AcDbObjectId AcDbDatabase::celtype() const { return m_store->header().celtype; }
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId objId) {
    // ByLayer and ByBlock pass this check in a default drawing, because they are records of the
    // linetype table there.
    if (!isRecordOf(objId, m_store->roots.linetypeTable)) return Acad::eInvalidInput;
    m_store->changeHeader(L"CELTYPE", [&](acdbcore::Header& h) { h.celtype = objId; });
    return Acad::eOk;
}
AcDbObjectId AcDbDatabase::textstyle() const { return m_store->header().textstyle; }
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId objId) {
    // Same rule as for the layer: the style must be in this database's own text style table.
    if (!isRecordOf(objId, m_store->roots.textStyleTable)) return Acad::eInvalidInput;
    m_store->changeHeader(L"TEXTSTYLE", [&](acdbcore::Header& h) { h.textstyle = objId; });
    return Acad::eOk;
}

// Each line up to the #undef makes one getter and one setter. FIELD may be an array element, so
// USERR1 to USERR5 are userr[0] to userr[4], and USERI1 to USERI5 follow the same pattern. The
// text at the end is the variable name given to changeHeader().
ACDB_HEADER_REF_VAR(cecolor, setCecolor, AcCmColor, cecolor, L"CECOLOR")
ACDB_HEADER_VAR(celweight, setCelweight, AcDb::LineWeight, celweight, L"CELWEIGHT")
ACDB_HEADER_VAR(celtscale, setCeltscale, double, celtscale, L"CELTSCALE")
ACDB_HEADER_VAR(ltscale, setLtscale, double, ltscale, L"LTSCALE")
ACDB_HEADER_VAR(textsize, setTextsize, double, textsize, L"TEXTSIZE")
ACDB_HEADER_VAR(tilemode, setTilemode, bool, tilemode, L"TILEMODE")
ACDB_HEADER_VAR(mirrtext, setMirrtext, bool, mirrtext, L"MIRRTEXT")
ACDB_HEADER_VAR(regenmode, setRegenmode, bool, regenmode, L"REGENMODE")
ACDB_HEADER_VAR(attmode, setAttmode, Adesk::Int16, attmode, L"ATTMODE")
ACDB_HEADER_VAR(pdmode, setPdmode, Adesk::Int16, pdmode, L"PDMODE")
ACDB_HEADER_VAR(pdsize, setPdsize, double, pdsize, L"PDSIZE")
ACDB_HEADER_VAR(lunits, setLunits, Adesk::Int16, lunits, L"LUNITS")
ACDB_HEADER_VAR(luprec, setLuprec, Adesk::Int16, luprec, L"LUPREC")
ACDB_HEADER_VAR(aunits, setAunits, Adesk::Int16, aunits, L"AUNITS")
ACDB_HEADER_VAR(auprec, setAuprec, Adesk::Int16, auprec, L"AUPREC")
ACDB_HEADER_VAR(angbase, setAngbase, double, angbase, L"ANGBASE")
ACDB_HEADER_VAR(angdir, setAngdir, bool, angdir, L"ANGDIR")
ACDB_HEADER_VAR(insunits, setInsunits, AcDb::UnitsValue, insunits, L"INSUNITS")
ACDB_HEADER_VAR(measurement, setMeasurement, AcDb::MeasurementValue, measurement, L"MEASUREMENT")
ACDB_HEADER_REF_VAR(insbase, setInsbase, AcGePoint3d, insbase, L"INSBASE")
ACDB_HEADER_REF_VAR(extmin, setExtmin, AcGePoint3d, extmin, L"EXTMIN")
ACDB_HEADER_REF_VAR(extmax, setExtmax, AcGePoint3d, extmax, L"EXTMAX")
ACDB_HEADER_REF_VAR(limmin, setLimmin, AcGePoint2d, limmin, L"LIMMIN")
ACDB_HEADER_REF_VAR(limmax, setLimmax, AcGePoint2d, limmax, L"LIMMAX")
ACDB_HEADER_VAR(elevation, setElevation, double, elevation, L"ELEVATION")
ACDB_HEADER_VAR(thickness, setThickness, double, thickness, L"THICKNESS")
ACDB_HEADER_VAR(userr1, setUserr1, double, userr[0], L"USERR1")
ACDB_HEADER_VAR(userr2, setUserr2, double, userr[1], L"USERR2")
ACDB_HEADER_VAR(userr3, setUserr3, double, userr[2], L"USERR3")
ACDB_HEADER_VAR(userr4, setUserr4, double, userr[3], L"USERR4")
ACDB_HEADER_VAR(userr5, setUserr5, double, userr[4], L"USERR5")
ACDB_HEADER_VAR(useri1, setUseri1, Adesk::Int16, useri[0], L"USERI1")
ACDB_HEADER_VAR(useri2, setUseri2, Adesk::Int16, useri[1], L"USERI2")
ACDB_HEADER_VAR(useri3, setUseri3, Adesk::Int16, useri[2], L"USERI3")
ACDB_HEADER_VAR(useri4, setUseri4, Adesk::Int16, useri[3], L"USERI4")
ACDB_HEADER_VAR(useri5, setUseri5, Adesk::Int16, useri[4], L"USERI5")

#undef ACDB_HEADER_VAR
#undef ACDB_HEADER_REF_VAR

AcGePoint3d AcDbDatabase::ucsorg() const { return m_store->header().ucsorg; }
// The origin and the two axes are read one by one but set together by setUcs() or setPucs(),
// because the axes are checked against each other.
AcGeVector3d AcDbDatabase::ucsxdir() const { return m_store->header().ucsxdir; }
AcGeVector3d AcDbDatabase::ucsydir() const { return m_store->header().ucsydir; }
AcGePoint3d AcDbDatabase::pucsorg() const { return m_store->header().pucsorg; }
AcGeVector3d AcDbDatabase::pucsxdir() const { return m_store->header().pucsxdir; }
AcGeVector3d AcDbDatabase::pucsydir() const { return m_store->header().pucsydir; }

namespace {
// A vector of zero length has no direction and could not be normalised later, so it is ruled out
// first. (2, 0, 0) with (0, 3, 0) passes, (1, 0, 0) with (1, 1, 0) does not. Perpendicular is
// meant within the geometry library's tolerance.
bool validAxes(const AcGeVector3d& x, const AcGeVector3d& y) {
    return !x.isZeroLength() && !y.isZeroLength() && x.isPerpendicularTo(y);
}
}  // namespace

Acad::ErrorStatus AcDbDatabase::setUcs(const AcGePoint3d& ucsOrigin, const AcGeVector3d& ucsXDir,
                                       const AcGeVector3d& ucsYDir) {
    if (!validAxes(ucsXDir, ucsYDir)) return Acad::eInvalidInput;
    // The three fields change in one call under the name UCSORG, so whoever follows header changes
    // by name gets no separate word about the axes. The axes are stored with length 1: (0, 3, 0)
    // becomes (0, 1, 0).
    m_store->changeHeader(L"UCSORG", [&](acdbcore::Header& h) {
        h.ucsorg = ucsOrigin;
        h.ucsxdir = ucsXDir.normal();
        h.ucsydir = ucsYDir.normal();
    });
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setPucs(const AcGePoint3d& ucsOrigin, const AcGeVector3d& ucsXDir,
                                        const AcGeVector3d& ucsYDir) {
    // The same check as in setUcs(). The fields set here are separate ones, so neither method
    // disturbs the values of the other.
    if (!validAxes(ucsXDir, ucsYDir)) return Acad::eInvalidInput;
    m_store->changeHeader(L"PUCSORG", [&](acdbcore::Header& h) {
        h.pucsorg = ucsOrigin;
        h.pucsxdir = ucsXDir.normal();
        h.pucsydir = ucsYDir.normal();
    });
    return Acad::eOk;
}

AcDbHandle AcDbDatabase::handseed() const { return m_store->handseed(); }

Acad::ErrorStatus AcDbDatabase::setHandseed(const AcDbHandle& handle) {
    // The store decides whether it accepts the handle; its refusal reaches the caller as
    // eInvalidInput.
    return m_store->setHandseed(handle) ? Acad::eOk : Acad::eInvalidInput;
}

// ---- Undo --------------------------------------------------------------------------------------

void AcDbDatabase::startUndoGroup() { m_store->undoLog().startGroup(); }
// Ends what startUndoGroup() began, so the two calls belong in pairs. undo() counts in such
// groups: undo(2) asks for the last two to be taken back.
void AcDbDatabase::endUndoGroup() { m_store->undoLog().endGroup(); }
Acad::ErrorStatus AcDbDatabase::undo(int nGroups) { return m_store->undo(nGroups); }
// The same switch the constructor uses around building the drawing: true stops recording, false
// allows it again.
void AcDbDatabase::disableUndoRecording(bool disable) { m_store->undoLog().setDisabled(disable); }
bool AcDbDatabase::undoRecording() const { return m_store->undoLog().recording(); }
int AcDbDatabase::numberOfUndoGroups() const { return m_store->undoLog().groupCount(); }
AcDbDwgFiler* AcDbDatabase::undoFiler() { return m_store->undoLog().currentPartialFiler(); }

// ---- Reactors and files ------------------------------------------------------------------------

void AcDbDatabase::addReactor(AcDbDatabaseReactor* pReactor) const {
    auto& list = m_store->databaseReactors();
    // Null and reactors already in the list are ignored, so a reactor added twice is still told
    // once and one removeReactor() is enough. The list holds plain pointers, so a reactor must be
    // removed before it is destroyed, unless the database goes first.
    if (pReactor != nullptr && std::find(list.begin(), list.end(), pReactor) == list.end())
        list.push_back(pReactor);
}

void AcDbDatabase::removeReactor(AcDbDatabaseReactor* pReactor) const {
    auto& list = m_store->databaseReactors();
    // Removing a reactor that is not in the list does nothing.
    list.erase(std::remove(list.begin(), list.end(), pReactor), list.end());
}

Acad::ErrorStatus AcDbDatabase::getFilename(const ACHAR*& pOutput) const {
    // Points into the store's own string, unlike the copies that a block's comments() and
    // pathName() return. The caller must not free it and should not keep it beyond the next
    // setFilename() or the end of the database.
    pOutput = m_store->fileName.c_str();
    return Acad::eOk;
}

// A null name is stored as an empty one. The name is not a header variable and is set without
// changeHeader().
void AcDbDatabase::setFilename(const ACHAR* fileName) { m_store->fileName = fileName != nullptr ? fileName : L""; }

bool AcDbDatabase::hasDocument() const { return !m_store->noDocument; }
