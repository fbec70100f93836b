// AcDbDatabase: a drawing's object database.
//
// The database owns its objects: one store keyed by handle, each object behind a stub that its
// ids point to. Handles are handed out from HANDSEED upwards and never reused; erased objects
// stay in the store (undo can bring them back; files leave them out).
//
// AcDbDatabase(true) builds the default drawing: the symbol tables with "*Model_Space" and
// "*Paper_Space", layer "0", line types "ByBlock", "ByLayer" and "Continuous", text style
// "Standard", registered application "ACAD", viewport "*Active", dimension style "Standard",
// and the named-object dictionary with "ACAD_GROUP". AcDbDatabase(false) has the tables and
// the named-object dictionary, all empty, to be filled by a file reader.
//
// Header variables are members with getters and setters named after the system variables.
// Each setter tells the database reactors headerSysVarWillChange and headerSysVarChanged with
// the variable's upper-case name, and records undo.
//
// Undo (this database's own protocol; the editor's UNDO and U commands use it). Changes are
// recorded in groups: startUndoGroup/endUndoGroup nest, and only the outermost pair makes a
// group. Changes made outside any group form a group of their own, closed by the next
// startUndoGroup or undo. undo(n) takes back the last n groups, newest change first: created
// objects are erased (and unappended), changed objects are read back from their copies
// (modifyUndone), erasures are taken back (erased(false)), header variables restored. Objects
// must be closed when their group is undone (an object still open is skipped and the result is
// eWasOpenForWrite). Undo cannot be redone.
#pragma once

#include <memory>

#include "AcCmColor.h"
#include "AcDbArrays.h"
#include "AcDbHandle.h"
#include "AcDbObjectId.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "acadstrc.h"
#include "acdb.h"
#include "rxclass.h"

class AcDbObject;
class AcDbDatabaseReactor;
class AcDbDictionary;
class AcDbSymbolTable;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbRegAppTable;
class AcDbViewportTable;
class AcDbViewTable;
class AcDbUCSTable;
class AcDbDimStyleTable;
class AcDbIdMapping;
class AcDbDwgFiler;
class AcGeMatrix3d;

namespace acdbcore {
class Store;
}

class AcDbDatabase : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDatabase);

    explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~AcDbDatabase() override;
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    // Objects. addAcDbObject takes ownership of a new object (eAlreadyInDb when it is in a
    // database); the object stays open for write for the caller, who closes it. Its owner is
    // not set: the caller enters it into a container (dictionary, table, block record).
    Acad::ErrorStatus addAcDbObject(AcDbObject* pObj);
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj);

    // Handle -> id. An unknown handle gives eUnknownHandle unless createIfNotFound, which makes
    // a stub for an object still to come (file readers resolve forward references so).
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound,
                                      const AcDbHandle& objHandle, Adesk::UInt32 xRefId = 0);

    // Symbol tables and dictionaries, opened for the caller to close.
    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& pTable,
                                       AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& pTable,
                                        AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getViewportTable(AcDbViewportTable*& pTable,
                                       AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getViewTable(AcDbViewTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getUCSTable(AcDbUCSTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& pTable,
                                       AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getBlockTable(p, m); }
    Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getLayerTable(p, m); }
    Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getLinetypeTable(p, m); }
    Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getTextStyleTable(p, m); }
    Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getRegAppTable(p, m); }
    Acad::ErrorStatus getSymbolTable(AcDbViewportTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getViewportTable(p, m); }
    Acad::ErrorStatus getSymbolTable(AcDbViewTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getViewTable(p, m); }
    Acad::ErrorStatus getSymbolTable(AcDbUCSTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getUCSTable(p, m); }
    Acad::ErrorStatus getSymbolTable(AcDbDimStyleTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getDimStyleTable(p, m); }
    AcDbObjectId blockTableId() const;
    AcDbObjectId layerTableId() const;
    AcDbObjectId linetypeTableId() const;
    AcDbObjectId textStyleTableId() const;
    AcDbObjectId regAppTableId() const;
    AcDbObjectId viewportTableId() const;
    AcDbObjectId viewTableId() const;
    AcDbObjectId UCSTableId() const;
    AcDbObjectId dimStyleTableId() const;

    Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& pDict,
                                                AcDb::OpenMode mode = AcDb::kForRead);
    AcDbObjectId namedObjectsDictionaryId() const;
    // "ACAD_GROUP" of the named-object dictionary; null when it is missing.
    AcDbObjectId groupDictionaryId() const;

    // Well-known records.
    AcDbObjectId byLayerLinetype() const;
    AcDbObjectId byBlockLinetype() const;
    AcDbObjectId continuousLinetype() const;
    AcDbObjectId modelSpaceId() const;   // "*Model_Space"
    AcDbObjectId paperSpaceId() const;   // "*Paper_Space"
    // Model space while TILEMODE is 1, else paper space.
    AcDbObjectId currentSpaceId() const;

    // Loads line type ltName (wildcards "*" for all) from a .lin file into the line type table.
    // fileName "ACAD", "acad.lin" or any other name (".lin" is added when it has no extension)
    // is looked up by the host application services' findFile (the support folder
    // $ARCH_SUPPORT_DIR, without regard to case); "acad.lin" without such a file has a built-in
    // content (CONTINUOUS, HIDDEN, DASHED,
    // CENTER, DASHDOT, DOT, PHANTOM, DIVIDE, BORDER and their 2/X2 variants). Statuses:
    // eFileNotFound, eKeyNotFound (the file has no such line type), eDuplicateRecordName (the
    // table has it already; nothing changes).
    Acad::ErrorStatus loadLineTypeFile(const ACHAR* ltName, const ACHAR* fileName);

    // Header variables.
    AcDbObjectId clayer() const;
    Acad::ErrorStatus setClayer(AcDbObjectId objId);
    AcDbObjectId celtype() const;
    Acad::ErrorStatus setCeltype(AcDbObjectId objId);
    AcCmColor cecolor() const;
    Acad::ErrorStatus setCecolor(const AcCmColor& color);
    AcDb::LineWeight celweight() const;
    Acad::ErrorStatus setCelweight(AcDb::LineWeight weight);
    double celtscale() const;
    Acad::ErrorStatus setCeltscale(double scale);
    double ltscale() const;
    Acad::ErrorStatus setLtscale(double scale);
    AcDbObjectId textstyle() const;
    Acad::ErrorStatus setTextstyle(AcDbObjectId objId);
    double textsize() const;
    Acad::ErrorStatus setTextsize(double size);
    bool tilemode() const;
    Acad::ErrorStatus setTilemode(bool mode);
    bool mirrtext() const;
    Acad::ErrorStatus setMirrtext(bool mirror);
    bool regenmode() const;
    Acad::ErrorStatus setRegenmode(bool mode);
    Adesk::Int16 attmode() const;
    Acad::ErrorStatus setAttmode(Adesk::Int16 mode);
    Adesk::Int16 pdmode() const;
    Acad::ErrorStatus setPdmode(Adesk::Int16 mode);
    double pdsize() const;
    Acad::ErrorStatus setPdsize(double size);
    Adesk::Int16 lunits() const;
    Acad::ErrorStatus setLunits(Adesk::Int16 units);
    Adesk::Int16 luprec() const;
    Acad::ErrorStatus setLuprec(Adesk::Int16 prec);
    Adesk::Int16 aunits() const;
    Acad::ErrorStatus setAunits(Adesk::Int16 units);
    Adesk::Int16 auprec() const;
    Acad::ErrorStatus setAuprec(Adesk::Int16 prec);
    double angbase() const;
    Acad::ErrorStatus setAngbase(double angle);
    bool angdir() const;
    Acad::ErrorStatus setAngdir(bool clockwise);
    AcDb::UnitsValue insunits() const;
    Acad::ErrorStatus setInsunits(AcDb::UnitsValue units);
    AcDb::MeasurementValue measurement() const;
    Acad::ErrorStatus setMeasurement(AcDb::MeasurementValue type);
    AcGePoint3d insbase() const;
    Acad::ErrorStatus setInsbase(const AcGePoint3d& base);
    AcGePoint3d extmin() const;
    Acad::ErrorStatus setExtmin(const AcGePoint3d& min);
    AcGePoint3d extmax() const;
    Acad::ErrorStatus setExtmax(const AcGePoint3d& max);
    AcGePoint2d limmin() const;
    Acad::ErrorStatus setLimmin(const AcGePoint2d& min);
    AcGePoint2d limmax() const;
    Acad::ErrorStatus setLimmax(const AcGePoint2d& max);
    double elevation() const;
    Acad::ErrorStatus setElevation(double elev);
    double thickness() const;
    Acad::ErrorStatus setThickness(double thickness);
    // The model-space UCS (UCSORG, UCSXDIR, UCSYDIR): world by default.
    AcGePoint3d ucsorg() const;
    AcGeVector3d ucsxdir() const;
    AcGeVector3d ucsydir() const;
    // eInvalidInput (and nothing changes) unless the two directions are perpendicular and of
    // non-zero length; they are stored normalised.
    Acad::ErrorStatus setUcs(const AcGePoint3d& ucsOrigin, const AcGeVector3d& ucsXDir,
                             const AcGeVector3d& ucsYDir);
    AcGePoint3d pucsorg() const;
    AcGeVector3d pucsxdir() const;
    AcGeVector3d pucsydir() const;
    Acad::ErrorStatus setPucs(const AcGePoint3d& ucsOrigin, const AcGeVector3d& ucsXDir,
                              const AcGeVector3d& ucsYDir);
    double userr1() const;
    double userr2() const;
    double userr3() const;
    double userr4() const;
    double userr5() const;
    Acad::ErrorStatus setUserr1(double val);
    Acad::ErrorStatus setUserr2(double val);
    Acad::ErrorStatus setUserr3(double val);
    Acad::ErrorStatus setUserr4(double val);
    Acad::ErrorStatus setUserr5(double val);
    Adesk::Int16 useri1() const;
    Adesk::Int16 useri2() const;
    Adesk::Int16 useri3() const;
    Adesk::Int16 useri4() const;
    Adesk::Int16 useri5() const;
    Acad::ErrorStatus setUseri1(Adesk::Int16 val);
    Acad::ErrorStatus setUseri2(Adesk::Int16 val);
    Acad::ErrorStatus setUseri3(Adesk::Int16 val);
    Acad::ErrorStatus setUseri4(Adesk::Int16 val);
    Acad::ErrorStatus setUseri5(Adesk::Int16 val);
    // The next handle to hand out; setting it lower than a handle in use is eInvalidInput.
    AcDbHandle handseed() const;
    Acad::ErrorStatus setHandseed(const AcDbHandle& handle);

    // Undo (see above).
    void startUndoGroup();
    void endUndoGroup();
    Acad::ErrorStatus undo(int nGroups = 1);
    // While disabled, nothing is recorded (and no group is opened).
    void disableUndoRecording(bool disable);
    bool undoRecording() const;
    int numberOfUndoGroups() const;
    // The filer that partial-undo records are written to (AcDbObject::undoFiler).
    AcDbDwgFiler* undoFiler();

    // Reactors (not owned).
    void addReactor(AcDbDatabaseReactor* pReactor) const;
    void removeReactor(AcDbDatabaseReactor* pReactor) const;

    // Files (DXF form; a ".dwg"/".dwt" name reads the DXF file of that name or with ".dxf"). While it is read the file is
    // held as the share mode says (advisory lock: shared for _SH_DENYWR 0x20, exclusive for 0x10 and 0x30; eFileAccessErr
    // when another holder refuses it). An open document's drawing counts as held for writing: 0x10 and 0x30 are refused.
    Acad::ErrorStatus readDwgFile(const ACHAR* fileName, int shmode = 0x40,
                                  bool bAllowCPConversion = false,
                                  const wchar_t* wszPassword = nullptr);
    Acad::ErrorStatus saveAs(const ACHAR* fileName, bool bBakAndRename = true,
                             AcDb::AcDbDwgVersion dwgVer = AcDb::kDHL_CURRENT,
                             const void* pSecParams = nullptr);
    Acad::ErrorStatus dxfIn(const ACHAR* dxfFilename, const ACHAR* logFilename = nullptr);
    Acad::ErrorStatus dxfOut(const ACHAR* fileName, int precision = 16,
                             AcDb::AcDbDwgVersion dwgVer = AcDb::kDHL_CURRENT,
                             bool saveThumbnailImage = false);
    // The file the database was read from or saved to last; "" for a new database.
    Acad::ErrorStatus getFilename(const ACHAR*& pOutput) const;
    void setFilename(const ACHAR* fileName);
    bool hasDocument() const;

    // Copies between and within databases: the protocol in AcDbIdMapping.h, the rules of
    // each operation in AcDbDatabase_clone.cpp.
    Acad::ErrorStatus deepCloneObjects(AcDbObjectIdArray& objectIds, AcDbObjectId& owner,
                                       AcDbIdMapping& idMap, bool deferXlation = false);
    Acad::ErrorStatus wblockCloneObjects(AcDbObjectIdArray& objectIds, AcDbObjectId& owner,
                                         AcDbIdMapping& idMap,
                                         AcDb::DuplicateRecordCloning drc,
                                         bool deferXlation = false);
    Acad::ErrorStatus insert(AcDbObjectId& blockId, const ACHAR* pBlockName, AcDbDatabase* pDb,
                             bool preserveSourceDatabase = true);
    Acad::ErrorStatus insert(const AcGeMatrix3d& xform, AcDbDatabase* pDb,
                             bool preserveSourceDatabase = true);
    Acad::ErrorStatus wblock(AcDbDatabase*& pOutputDb, const AcDbObjectIdArray& outObjIds,
                             const AcGePoint3d& basePoint);

    // The core store behind the database (for the platform's own modules).
    acdbcore::Store& store() const;

private:
    std::unique_ptr<acdbcore::Store> m_store;
};
