/*
 * Loads the market database over ODBC into a MarketModel, builds folder and file paths from that
 * model, and writes marked rows back. loadMarketModel clears the model, opens the connection and
 * lets readTables fill it table by table through one shared record set, which stays in the model
 * for the save. In between, rows to be written carry the flags changed, deleted or isNew;
 * saveMarketModel turns these into updates, deletions and insertions, markets before drawings
 * because a new drawing needs its market's ID. The model owns its rows, and links between rows are
 * plain pointers that die when the model is freed.
 */
#include "MelvorMarketModel.h"

#include "MelvorMerchandising.h"
#include "afxmsgbox.h"
#include "fileapi.h"

// ---- record set -----------------------------------------------------------------------------------

CGruppen_MULTI::CGruppen_MULTI(CDatabase* database) : CRecordset(database) {
    // The sum of the columns bound below for the six tables, 4 + 4 + 2 + 3 + 5 + 3; a single query
    // binds at most five of them. Adding a column means raising this number too.
    m_nFields = 21;
    m_nDefaultType = dynaset;
}

// MFC asks for this text only when the set is opened without an open CDatabase; loadMarketModel
// hands over one that is already connected.
CString CGruppen_MULTI::GetDefaultConnect() {
    return L"DSN=Microsoft Access-Datenbank;DBQ=C:\\Projekte\\Korva\\Merchandising.mdb;DefaultDir=C:\\Projekte\\Korva;"
           L"DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;";
}

// Fallback for an Open without SQL text; readTable and both write functions pass their own SELECT.
CString CGruppen_MULTI::GetDefaultSQL() {
    return L"[Gruppen],[Märkte],[Markttypen],[Produktgruppen],[Zeichnungen],[Zuordnungen]";
}

void CGruppen_MULTI::DoFieldExchange(CFieldExchange* pFX) {
    // Has to come before the first RFX call, which otherwise does not know what kind of field it
    // exchanges.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    const std::wstring table = m_strTableName.GetString();
    // RFX binds by position, so with SELECT * the calls in each branch must follow the column
    // order of the table. A table name that matches no branch binds nothing.
    if (table == L"Gruppen") {
        RFX_Long(pFX, L"[Gruppen].[ID]", m_Gruppen_ID);
        RFX_Text(pFX, L"[Gruppen].[Bezeichnung]", m_Gruppen_Bezeichnung);
        RFX_Text(pFX, L"[Gruppen].[Mitarbeiter]", m_Gruppen_Mitarbeiter);
        RFX_Bool(pFX, L"[Gruppen].[Baukörper]", m_Gruppen_Baukoerper);
    } else if (table == L"Märkte") {
        RFX_Long(pFX, L"[Märkte].[ID]", m_Maerkte_ID);
        RFX_Text(pFX, L"[Märkte].[Bezeichnung]", m_Maerkte_Bezeichnung);
        RFX_Text(pFX, L"[Märkte].[Typ]", m_Maerkte_Typ);
        RFX_Text(pFX, L"[Märkte].[DWG_CRE]", m_Maerkte_DWG_CRE);
    } else if (table == L"Markttypen") {
        RFX_Long(pFX, L"[Markttypen].[ID]", m_Markttypen_ID);
        RFX_Text(pFX, L"[Markttypen].[Bezeichnung]", m_Markttypen_Bezeichnung);
    } else if (table == L"Produktgruppen") {
        RFX_Long(pFX, L"[Produktgruppen].[ID]", m_Produktgruppen_ID);
        RFX_Text(pFX, L"[Produktgruppen].[Bezeichnung]", m_Produktgruppen_Bezeichnung);
        RFX_Text(pFX, L"[Produktgruppen].[Zone]", m_Produktgruppen_Zone);
    } else if (table == L"Zeichnungen") {
        RFX_Long(pFX, L"[Zeichnungen].[ID]", m_Zeichnungen_ID);
        RFX_Long(pFX, L"[Zeichnungen].[ID_Markt]", m_Zeichnungen_ID_Markt);
        RFX_Long(pFX, L"[Zeichnungen].[ID_Gruppe]", m_Zeichnungen_ID_Gruppe);
        RFX_Text(pFX, L"[Zeichnungen].[Bezeichnung]", m_Zeichnungen_Bezeichnung);
        RFX_Text(pFX, L"[Zeichnungen].[Bemerkung]", m_Zeichnungen_Bemerkung);
    } else if (table == L"Zuordnungen") {
        RFX_Long(pFX, L"[Zuordnungen].[ID]", m_Zuordnungen_ID);
        RFX_Long(pFX, L"[Zuordnungen].[ID_Gruppe]", m_Zuordnungen_ID_Gruppe);
        RFX_Long(pFX, L"[Zuordnungen].[ID_Produkt]", m_Zuordnungen_ID_Produkt);
    }
}

// ---- paths --------------------------------------------------------------------------------------------

MarketModel::MarketModel() = default;
// Writes nothing back: marks not yet saved by saveMarketModel are lost. The record set is declared
// after the database, so it is destroyed first, while the database it points to still exists.
MarketModel::~MarketModel() = default;

CString marketConnectText(const CString& projectPath) {
    if (projectPath.IsEmpty())
        return L"DSN=MS Access Database;DBQ=C:\\Projekte\\Korva\\Merchandising.mdb;DefaultDir=C:\\Projekte\\Korva;"
               L"DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;";
    CString text;
    // The path goes in twice: "D:\\Shop" gives DBQ=D:\\Shop\\Merchandising.mdb and
    // DefaultDir=D:\\Shop.
    text.Format(L"DSN=MS Access Database;DBQ=%s\\Merchandising.mdb;DefaultDir=%s;FIL=MS Access;MaxBufferSize=2048;"
                L"PageTimeout=5;",
                projectPath.GetString(), projectPath.GetString());
    return text;
}

// Built from the current name on each call, so a caller renaming a market has to fetch the old
// folder before it changes market.name.
CString marketFolder(const MarketModel& model, const CoMarkt& market) {
    CString path;
    path.Format(L"%s\\%s", model.projectPath.GetString(), market.name.GetString());
    return path;
}

// Needs drawing.groupName to be filled already; the result is plain text and says nothing about
// whether the file exists.
CString marketDrawingPath(const MarketModel& model, const CoMarkt& market, const CoZeichnung& drawing) {
    CString path;
    path.Format(L"%s\\%s\\%s\\%s", model.projectPath.GetString(), market.name.GetString(),
                drawing.groupName.GetString(), drawing.name.GetString());
    return path;
}

CString shellDrawingPath(const MarketModel& model, const CoMarkt& market) {
    // Without a shell group, shellGroupName is empty, and so is the groupName of a loaded drawing
    // whose group is unknown. Such drawings do not match here because readTables marks each of
    // them deleted or hidden.
    for (const CoZeichnung* drawing : market.drawings)
        if (!drawing->deleted && !drawing->hidden && drawing->groupName == model.shellGroupName)
            return marketDrawingPath(model, market, *drawing);
    return {};
}

// The IDs of the market and its drawing stay -1 until writeMarkets has inserted the market. It
// goes to the end of the list, not to its place by name. The returned pointer stays valid when the
// vector grows, since only the unique_ptrs move, not the markets.
CoMarkt* appendNewMarket(MarketModel& model, const CString& name, const CString& sourceDrawing,
                         const CString& fileName) {
    auto market = std::make_unique<CoMarkt>();
    market->name = name;
    market->sourceDrawing = sourceDrawing;
    market->drawingFileName = fileName;
    market->isNew = true;
    auto drawing = std::make_unique<CoZeichnung>();
    drawing->name = fileName;
    drawing->groupName = model.shellGroupName;
    drawing->groupId = model.shellGroupId;
    drawing->isNew = true;
    // Taken before the move below, which empties the unique_ptr but leaves the drawing at its
    // address.
    market->drawings.push_back(drawing.get());
    model.drawings.push_back(std::move(drawing));
    model.markets.push_back(std::move(market));
    return model.markets.back().get();
}

CString groupDrawingStem(const MarketModel& model, const CoMarkt& market, const CoGruppe& group) {
    // Only the last point counts: "Plan.v2.dwg" has the base "Plan.v2", which for a group "Deko"
    // other than the shell group becomes "Plan.v2_Deko". A name without a point is used whole.
    const int point = market.drawingFileName.ReverseFind(L'.');
    const CString base = point >= 0 ? market.drawingFileName.Left(point) : market.drawingFileName;
    CString stem = base;
    if (group.name != model.shellGroupName) stem.Format(L"%s_%s", base.GetString(), group.name.GetString());
    return marketFolder(model, market) + L"\\" + group.name + L"\\" + stem;
}

namespace {

// True for files and folders alike. An unreachable drive or share also gives false, so false alone
// does not prove that something was deleted.
bool exists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// "C:\\A\\Plan.dwg" gives "Plan.dwg", a path without a backslash comes back unchanged, and one
// ending in a backslash gives an empty name.
CString fileNameOf(const CString& path) {
    const int slash = path.ReverseFind(L'\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

// Copies the text before Delete frees the exception, so call it once per exception and do not
// touch e afterwards.
CString errorText(CDBException* e) {
    CString text = e->m_strError;
    e->Delete();
    return text;
}

// The record set goes first because it works through the database connection. Null members are
// skipped, so this also serves after a failed OpenEx, when there is no record set yet.
void releaseConnection(MarketModel& model) {
    if (model.recordset && model.recordset->IsOpen()) model.recordset->Close();
    model.recordset.reset();
    if (model.database) model.database->Close();
    model.database.reset();
}

// Opens the query as a snapshot and calls `row` for each of its rows.
template <typename Row>
void readTable(CGruppen_MULTI& set, const wchar_t* sql, Row row) {
    set.Open(CRecordset::snapshot, sql);
    // An empty result is at its beginning and its end at once; MoveFirst would throw on it.
    if (!(set.IsBOF() && set.IsEOF()))
        for (set.MoveFirst(); !set.IsEOF(); set.MoveNext()) row();
    // The same set is opened again for the next table. When an exception skips this line,
    // releaseConnection closes the set.
    set.Close();
}

template <typename T, typename Pred>
T* firstOf(const std::vector<std::unique_ptr<T>>& rows, Pred pred) {
    for (const auto& r : rows)
        if (pred(*r)) return r.get();
    return nullptr;
}

// The order matters: assignments look up groups and product groups, and drawings look up markets
// and groups, so those must be in the model first. `table` is set before each query so that the
// caller's catch can name the table that failed.
void readTables(MarketModel& model, CGruppen_MULTI& set, const wchar_t*& table) {
    table = L"Gruppen";
    readTable(set, L"SELECT * FROM Gruppen", [&] {
        auto group = std::make_unique<CoGruppe>();
        group->id = static_cast<int32_t>(set.m_Gruppen_ID);
        group->name = set.m_Gruppen_Bezeichnung;
        group->staff = set.m_Gruppen_Mitarbeiter;
        group->shell = set.m_Gruppen_Baukoerper != FALSE;
        // Should several groups carry the flag, the last one read becomes the shell group.
        if (group->shell) {
            model.shellGroupName = group->name;
            model.shellGroupId = group->id;
        }
        model.groups.push_back(std::move(group));
    });
    table = L"Produktgruppen";
    readTable(set, L"SELECT * FROM Produktgruppen", [&] {
        auto product = std::make_unique<CoProduktgruppe>();
        product->id = static_cast<int32_t>(set.m_Produktgruppen_ID);
        product->name = set.m_Produktgruppen_Bezeichnung;
        product->zone = set.m_Produktgruppen_Zone;
        model.productGroups.push_back(std::move(product));
    });
    table = L"Zuordnungen";
    readTable(set, L"SELECT * FROM Zuordnungen", [&] {
        CoGruppe* group = firstOf(model.groups, [&](const CoGruppe& g) { return g.id == set.m_Zuordnungen_ID_Gruppe; });
        CoProduktgruppe* product = firstOf(
            model.productGroups, [&](const CoProduktgruppe& p) { return p.id == set.m_Zuordnungen_ID_Produkt; });
        // An assignment with an unknown group or product group is left out of the model; its row
        // in the database stays.
        if (group && product) group->productGroups.push_back(product);
    });
    table = L"Märkte";
    readTable(set, L"SELECT * FROM Märkte ORDER BY Bezeichnung", [&] {
        auto market = std::make_unique<CoMarkt>();
        market->id = static_cast<int32_t>(set.m_Maerkte_ID);
        market->name = set.m_Maerkte_Bezeichnung;
        market->type = set.m_Maerkte_Typ;
        market->sourceDrawing = set.m_Maerkte_DWG_CRE;
        market->drawingFileName = fileNameOf(market->sourceDrawing);
        model.markets.push_back(std::move(market));
    });
    table = L"Zeichnungen";
    readTable(set, L"SELECT * FROM Zeichnungen", [&] {
        auto drawing = std::make_unique<CoZeichnung>();
        drawing->id = static_cast<int32_t>(set.m_Zeichnungen_ID);
        drawing->marketId = static_cast<int32_t>(set.m_Zeichnungen_ID_Markt);
        drawing->groupId = static_cast<int32_t>(set.m_Zeichnungen_ID_Gruppe);
        drawing->name = set.m_Zeichnungen_Bezeichnung;
        CoMarkt* market = firstOf(model.markets, [&](const CoMarkt& m) { return m.id == drawing->marketId; });
        CoGruppe* group = firstOf(model.groups, [&](const CoGruppe& g) { return g.id == drawing->groupId; });
        // Drawings marked deleted or hidden below are in this list too, so whoever walks it has to
        // test the flags.
        if (market) market->drawings.push_back(drawing.get());
        // Must precede the file test, because marketDrawingPath uses groupName as a folder.
        if (group) drawing->groupName = group->name;
        // The mark has consequences: writeDrawings removes the row of a deleted drawing at the
        // next save. If the market folder is visible but the file or the group is missing, the
        // drawing is deleted; if the market itself is unknown, it is hidden.
        if (!market || !group || !exists(marketDrawingPath(model, *market, *drawing))) {
            // Only a market folder that can be seen proves the file gone; otherwise the project
            // folder is unreachable and the row is kept, merely not shown.
            if (market && exists(marketFolder(model, *market))) drawing->deleted = true;
            else drawing->hidden = true;
        }
        model.drawings.push_back(std::move(drawing));
    });
    table = L"Markttypen";
    readTable(set, L"SELECT * FROM Markttypen", [&] {
        auto type = std::make_unique<CoMarkttyp>();
        type->name = set.m_Markttypen_Bezeichnung;
        model.marketTypes.push_back(std::move(type));
    });
}

void showTableError(const wchar_t* table, const CString& error) {
    CString text = CString(table) + L" Tabelle " + error;
    AfxMessageBox(text, MB_OK);
}

// Finds the row just added among those that carry its values: the highest ID, since on a shared
// file the last row may be another user's.
int32_t addedMarketId(CGruppen_MULTI& set, const CoMarkt& market) {
    // The new row is only sure to be seen after a fresh query without a filter. If rows 12 and 15
    // both carry the market's values, 15 is returned; without a match the result is -1.
    set.m_strFilter.Empty();
    set.Requery();
    int32_t found = -1;
    if (!(set.IsBOF() && set.IsEOF()))
        for (set.MoveFirst(); !set.IsEOF(); set.MoveNext())
            if (set.m_Maerkte_Bezeichnung == market.name && set.m_Maerkte_Typ == market.type &&
                set.m_Maerkte_DWG_CRE == market.sourceDrawing && set.m_Maerkte_ID > found)
                found = static_cast<int32_t>(set.m_Maerkte_ID);
    return found;
}

// Filters the set on the row's ID; true when the row was found.
bool selectById(CGruppen_MULTI& set, int32_t id) {
    // A new filter takes effect only with Requery and stays in the set until emptied, which the
    // write functions do after each row.
    set.m_strFilter.Format(L"ID=%li", static_cast<long>(id));
    set.Requery();
    return !set.IsEOF();
}

// Each market has its own try, so an error in one does not keep later changes and deletions from
// being written. Insertions stop after the first error, and `failed` then holds back the drawings
// as well.
void writeMarkets(MarketModel& model, CGruppen_MULTI& set, bool& failed, bool& added) {
    set.Open(CRecordset::dynaset, L"SELECT * FROM Märkte");
    const auto putFields = [&set](const CoMarkt& market) {
        set.m_Maerkte_Typ = market.type;
        set.m_Maerkte_Bezeichnung = market.name;
        set.m_Maerkte_DWG_CRE = market.sourceDrawing;
    };
    for (auto& market : model.markets) {
        try {
            // Deletion is tested first: a market created and deleted in the same session still has
            // the ID -1 and never touches the database. One that is both new and changed falls
            // through to the insertion.
            if (market->deleted) {
                if (market->id != -1 && selectById(set, market->id)) {
                    set.Delete();
                    // After Delete the set still stands on the removed row and has to be moved off
                    // it before further use.
                    set.MoveNext();
                }
            } else if (market->changed && !market->isNew) {
                if (selectById(set, market->id)) {
                    set.Edit();
                    putFields(*market);
                    set.Update();
                }
            } else if (market->isNew && !failed) {
                set.m_strFilter.Empty();
                set.AddNew();
                putFields(*market);
                set.Update();
                market->id = addedMarketId(set, *market);
                // The drawings of a new market learn their foreign key here; writeDrawings skips
                // those still at -1.
                for (CoZeichnung* drawing : market->drawings) drawing->marketId = market->id;
                added = true;
            }
        } catch (CDBException* e) {
            showTableError(L"Märkte", errorText(e));
            failed = true;
        }
        set.m_strFilter.Empty();
    }
    set.Close();
}

void writeDrawings(MarketModel& model, CGruppen_MULTI& set, bool& failed) {
    set.Open(CRecordset::dynaset, L"SELECT * FROM Zeichnungen");
    const auto putFields = [&set](const CoZeichnung& drawing) {
        set.m_Zeichnungen_Bemerkung = drawing.remark;
        set.m_Zeichnungen_Bezeichnung = drawing.name;
        set.m_Zeichnungen_ID_Gruppe = drawing.groupId;
        set.m_Zeichnungen_ID_Markt = drawing.marketId;
    };
    for (auto& drawing : model.drawings) {
        // A market ID of -1 means that the market has no known row, so a drawing written now would
        // belong to no market.
        if (!(drawing->deleted || drawing->changed || drawing->isNew) || drawing->marketId == -1) continue;
        try {
            if (drawing->deleted) {
                if (drawing->id != -1 && selectById(set, drawing->id)) {
                    set.Delete();
                    set.MoveNext();
                }
            } else if (drawing->changed && !drawing->isNew) {
                if (selectById(set, drawing->id)) {
                    set.Edit();
                    putFields(*drawing);
                    set.Update();
                }
            } else if (drawing->isNew && !failed) {
                set.m_strFilter.Empty();
                set.AddNew();
                putFields(*drawing);
                set.Update();
            }
        } catch (CDBException* e) {
            showTableError(L"Zeichnungen", errorText(e));
            failed = true;
        }
        set.m_strFilter.Empty();
    }
    set.Close();
}

// Keeps the project path and the connection. The shell group is reset so that a reload without one
// does not inherit the old name and ID.
void freeModel(MarketModel& model) {
    model.markets.clear();
    model.groups.clear();
    model.productGroups.clear();
    model.drawings.clear();
    model.marketTypes.clear();
    model.shellGroupName.Empty();
    model.shellGroupId = -1;
}

}  // namespace

bool loadMarketModel(MarketModel& model) {
    freeModel(model);
    CString path;
    // Without a stored setting the path is empty, and marketConnectText then returns its fixed
    // connection text.
    model.projectPath = getMerchandisingValue(kMerchProjectPath, path) ? path : CString();
    // The path goes into the connection text, where ";" would end the file name and braces would
    // open a value of the user's choosing.
    if (model.projectPath.FindOneOf(L";{}") >= 0) {
        AfxMessageBox(L"Der Projektpfad \"" + model.projectPath +
                          L"\" darf keines der Zeichen ';', '{' und '}' enthalten!",
                      MB_OK);
        return false;
    }
    const CString connect = marketConnectText(model.projectPath);
    model.database = std::make_unique<CDatabase>();
    try {
        model.database->OpenEx(connect, CDatabase::useCursorLib);
    } catch (CDBException* e) {
        AfxMessageBox(connect + L" " + errorText(e), MB_OK);
        releaseConnection(model);
        return false;
    }
    model.recordset = std::make_unique<CGruppen_MULTI>(model.database.get());
    const wchar_t* table = L"Gruppen";
    try {
        readTables(model, *model.recordset, table);
    } catch (CDBException* e) {
        showTableError(table, errorText(e));
        // Rows read before the error stay in the model until the next load or save frees them.
        releaseConnection(model);
        return false;
    }
    return true;
}

void saveMarketModel(MarketModel& model) {
    // After a failed load there is no database, so nothing is written and only the memory is
    // freed.
    if (model.database && model.database->IsOpen() && model.recordset) {
        bool failed = false;
        bool added = false;
        bool marketMarked = false;
        // This pass avoids opening the table when no market is marked.
        for (const auto& m : model.markets) marketMarked = marketMarked || m->changed || m->deleted || m->isNew;
        if (marketMarked) {
            try {
                writeMarkets(model, *model.recordset, failed, added);
            } catch (CDBException* e) {
                showTableError(L"Märkte", errorText(e));
                failed = true;
            }
        }
        bool drawingMarked = false;
        for (const auto& d : model.drawings) drawingMarked = drawingMarked || d->changed || d->deleted || d->isNew;
        // `failed` can only come from the markets here; their drawings might lack a valid market
        // ID, so none are written.
        if ((drawingMarked || added) && !failed) {
            try {
                writeDrawings(model, *model.recordset, failed);
            } catch (CDBException* e) {
                showTableError(L"Zeichnungen", errorText(e));
            }
        }
    }
    // Runs after errors too, so pointers to markets, groups or drawings must not be used after
    // this call.
    releaseConnection(model);
    freeModel(model);
}
