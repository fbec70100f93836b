// The market database ("Merchandising.mdb" in the project folder) and its in-memory model: the
// groups (departments) with their product groups, the markets with their drawings and the market
// types. The manager reads the whole database when it opens and writes the marked markets and
// drawings back when it closes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CObject.h"
#include "CString.h"
#include "afxdb.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// One record set for the six tables; its field exchange binds only the columns of the table the
// current query reads.
class MELVOR_EXPORT CGruppen_MULTI : public CRecordset {
public:
    explicit CGruppen_MULTI(CDatabase* database = nullptr);

    // Gruppen
    long m_Gruppen_ID = 0;
    CString m_Gruppen_Bezeichnung;
    CString m_Gruppen_Mitarbeiter;
    BOOL m_Gruppen_Baukoerper = FALSE;
    // Märkte
    long m_Maerkte_ID = 0;
    CString m_Maerkte_Bezeichnung;
    CString m_Maerkte_Typ;
    CString m_Maerkte_DWG_CRE;
    // Markttypen
    long m_Markttypen_ID = 0;
    CString m_Markttypen_Bezeichnung;
    // Produktgruppen
    long m_Produktgruppen_ID = 0;
    CString m_Produktgruppen_Bezeichnung;
    CString m_Produktgruppen_Zone;
    // Zeichnungen
    long m_Zeichnungen_ID = 0;
    long m_Zeichnungen_ID_Markt = 0;
    long m_Zeichnungen_ID_Gruppe = 0;
    CString m_Zeichnungen_Bezeichnung;
    CString m_Zeichnungen_Bemerkung;
    // Zuordnungen
    long m_Zuordnungen_ID = 0;
    long m_Zuordnungen_ID_Gruppe = 0;
    long m_Zuordnungen_ID_Produkt = 0;

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
};

class MELVOR_EXPORT CoProduktgruppe : public CObject {
public:
    ~CoProduktgruppe() override = default;
    int32_t id = -1;
    CString name;
    CString zone;
};

class MELVOR_EXPORT CoGruppe : public CObject {
public:
    ~CoGruppe() override = default;
    CString name;
    CString staff;
    int32_t id = -1;
    bool shell = false;
    bool selected = false;
    std::vector<CoProduktgruppe*> productGroups;  // owned by the model
};

class MELVOR_EXPORT CoZeichnung : public CObject {
public:
    ~CoZeichnung() override = default;
    int32_t id = -1;
    int32_t marketId = -1;
    int32_t groupId = -1;
    CString name;       // file name, extension included
    CString remark;
    CString groupName;  // the drawing's label in the manager's tree
    bool changed = false;
    bool deleted = false;
    bool isNew = false;
    // Not shown because its file could not be seen, but kept in the database: its market folder
    // could not be reached either (project folder missing or unreachable).
    bool hidden = false;
};

class MELVOR_EXPORT CoMarkt : public CObject {
public:
    ~CoMarkt() override = default;
    int32_t id = -1;
    CString name;
    CString type;
    CString sourceDrawing;    // DWG_CRE
    CString drawingFileName;  // the part of DWG_CRE after its last backslash
    std::vector<CoZeichnung*> drawings;  // owned by the model
    bool changed = false;
    bool deleted = false;
    bool isNew = false;
};

class MELVOR_EXPORT CoMarkttyp : public CObject {
public:
    ~CoMarkttyp() override = default;
    CString name;
};

struct MELVOR_EXPORT MarketModel {
    MarketModel();
    ~MarketModel();
    MarketModel(const MarketModel&) = delete;
    MarketModel& operator=(const MarketModel&) = delete;

    CString projectPath;
    std::vector<std::unique_ptr<CoMarkt>> markets;  // by name, as the query sorts them
    std::vector<std::unique_ptr<CoGruppe>> groups;
    std::vector<std::unique_ptr<CoProduktgruppe>> productGroups;
    std::vector<std::unique_ptr<CoZeichnung>> drawings;
    std::vector<std::unique_ptr<CoMarkttyp>> marketTypes;
    CString shellGroupName;
    int32_t shellGroupId = -1;

    std::unique_ptr<CDatabase> database;
    std::unique_ptr<CGruppen_MULTI> recordset;
};

// The connection text for the project path; the fixed text of the original installation when
// the path is empty.
MELVOR_EXPORT CString marketConnectText(const CString& projectPath);
// The file of a market drawing: project path, market, group and drawing name joined by "\".
MELVOR_EXPORT CString marketDrawingPath(const MarketModel& model, const CoMarkt& market, const CoZeichnung& drawing);
// The folder of a market: project path and market name.
MELVOR_EXPORT CString marketFolder(const MarketModel& model, const CoMarkt& market);
// The market's shell drawing: the first of its drawings neither marked deleted nor hidden whose
// group is the shell group; empty when the market has none.
MELVOR_EXPORT CString shellDrawingPath(const MarketModel& model, const CoMarkt& market);
// The path without extension of a group's drawing in a market, "<project>\<market>\<group>\<stem>":
// the stem is the base name (the market's drawing file name up to its last point) for the shell
// group and "<base>_<group>" for any other.
MELVOR_EXPORT CString groupDrawingStem(const MarketModel& model, const CoMarkt& market, const CoGruppe& group);

// A new market appended to the model, marked new, with its one shell drawing `fileName` (copied
// from `sourceDrawing`), marked new too.
MELVOR_EXPORT CoMarkt* appendNewMarket(MarketModel& model, const CString& name, const CString& sourceDrawing,
                                       const CString& fileName);

// Reads the six tables; false after a database error, which has been shown already (the caller
// cancels the manager). The project path comes from the merchandising settings.
MELVOR_EXPORT bool loadMarketModel(MarketModel& model);
// Writes the marked markets and drawings back, closes the connection and frees the model.
MELVOR_EXPORT void saveMarketModel(MarketModel& model);
