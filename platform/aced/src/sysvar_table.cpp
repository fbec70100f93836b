// The system variables: where each one lives, its type and what it accepts.
#include "sysvar_table.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"
#include "AcDbProxyGraphics.h"
#include "AcDbTextStyleTable.h"
#include "AcDbViewportTable.h"
#include "acedtrans.h"
#include "aced/command_exec.h"
#include "aced/input.h"
#include "adscodes.h"
#include "adsdef.h"
#include "doc_state.h"
#include "geom_number.h"
#include "win/paths.h"
#include "win/text.h"

namespace aced::detail {

namespace {

using Getter = std::function<bool(SysVarValue&)>;
using Setter = std::function<bool(const SysVarValue&)>;

// Every drawing getter and setter asks for the database at call time. The table is built once per
// process, so a pointer captured in it would still name the old drawing after the working database
// changes.
AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// These four unwrap the variant without a check of their own: std::get throws
// std::bad_variant_access when the value holds another alternative. A setter must therefore be
// handed a value of the variable's own type.
int asInt(const SysVarValue& v) { return std::get<int>(v); }
double asReal(const SysVarValue& v) { return std::get<double>(v); }
const std::wstring& asText(const SysVarValue& v) { return std::get<std::wstring>(v); }
const AcGePoint3d& asPoint(const SysVarValue& v) { return std::get<AcGePoint3d>(v); }

// ---- Drawing variables ----------------------------------------------------------------------

// A short header variable: getter and setter of the database, values lo..hi.
template <class Get, class Set>
SysVar drawingShort(const wchar_t* name, Get get, Set set, int lo, int hi) {
    // RTSHORT values travel as int, so both lambdas work on int whatever type the database uses.
    return {name, RTSHORT, SysVarScope::Drawing,
            [get](SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                // The cast picks the int alternative of the variant for any integral or enum
                // result of the getter.
                v = static_cast<int>(get(*db));
                return true;
            },
            [set, lo, hi](const SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                // The range check comes before set, so the setters passed in can narrow the int to
                // a short, bool or enum without losing bits.
                if (db == nullptr || asInt(v) < lo || asInt(v) > hi) return false;
                return set(*db, asInt(v)) == Acad::eOk;
            }};
}

// A real header variable; positive asks for values above 0.
template <class Get, class Set>
SysVar drawingReal(const wchar_t* name, Get get, Set set, bool positive = false) {
    return {name, RTREAL, SysVarScope::Drawing,
            [get](SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                v = static_cast<double>(get(*db));
                return true;
            },
            [set, positive](const SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                // NaN and infinities are refused for every real header variable. With positive
                // set, 0.0 is refused too, so LTSCALE takes 0.5 but neither 0 nor -1.
                if (db == nullptr || !std::isfinite(asReal(v)) || (positive && asReal(v) <= 0.0)) return false;
                return set(*db, asReal(v)) == Acad::eOk;
            }};
}

// The read-only form: set stays an empty std::function, which is how a caller tells that the
// variable cannot be written.
template <class Get>
SysVar drawingPoint(const wchar_t* name, short type, Get get) {
    return {name, type, SysVarScope::Drawing,
            [get](SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                v = get(*db);
                return true;
            },
            {}};
}

// Builds the read-only variable first and then fills in its setter, so both forms share one
// getter.
template <class Get, class Set>
SysVar drawingPoint(const wchar_t* name, short type, Get get, Set set) {
    SysVar var = drawingPoint(name, type, get);
    var.set = [set](const SysVarValue& v) {
        AcDbDatabase* db = workingDb();
        // The null test must stay on the left, because the right side dereferences db.
        return db != nullptr && set(*db, asPoint(v)) == Acad::eOk;
    };
    return var;
}

// The name of a symbol table record; empty when it cannot be opened.
std::wstring recordName(AcDbObjectId id) {
    AcDbSymbolTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) return {};
    const ACHAR* name = nullptr;
    std::wstring result;
    // The text is copied into result while the record is still open; the pointer from getName must
    // not be used after close.
    if (rec->getName(name) == Acad::eOk && name != nullptr) result = name;
    rec->close();
    return result;
}

// The id of a live record of a table by name (any case); null when none.
template <class Table>
AcDbObjectId findRecord(AcDbDatabase& db, Acad::ErrorStatus (AcDbDatabase::*getTable)(Table*&, AcDb::OpenMode),
                        const std::wstring& name) {
    Table* table = nullptr;
    // The member pointer chooses the table, so one function serves layers, text styles, linetypes
    // and viewports, and Table is deduced from it.
    if ((db.*getTable)(table, AcDb::kForRead) != Acad::eOk) return {};
    AcDbObjectId id;
    // Callers test only isNull, so a failed lookup is forced to the null id whatever getAt left in
    // it.
    if (table->getAt(name.c_str(), id) != Acad::eOk) id.setNull();
    table->close();
    return id;
}

// CLAYER is stored as an object id but read and written as a layer name. The getter still succeeds
// with an empty text when the layer record cannot be opened; it fails only without a drawing.
SysVar clayerVar() {
    return {L"CLAYER", RTSTR, SysVarScope::Drawing,
            [](SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                v = recordName(db->clayer());
                return true;
            },
            [](const SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                AcDbObjectId id = findRecord(*db, &AcDbDatabase::getLayerTable, asText(v));
                AcDbLayerTableRecord* layer = nullptr;
                // The null test runs first, so an unknown layer name ends here without an attempt
                // to open anything.
                if (id.isNull() || acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk) return false;
                // A frozen layer may not become current. The flag is copied out so that the record
                // is closed on both outcomes, and before setClayer runs.
                const bool frozen = layer->isFrozen();
                layer->close();
                return !frozen && db->setClayer(id) == Acad::eOk;
            }};
}

// Works like CLAYER through the text style table, but no state of the record is checked: any name
// the table finds is passed to setTextstyle.
SysVar textstyleVar() {
    return {L"TEXTSTYLE", RTSTR, SysVarScope::Drawing,
            [](SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                v = recordName(db->textstyle());
                return true;
            },
            [](const SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                AcDbObjectId id = findRecord(*db, &AcDbDatabase::getTextStyleTable, asText(v));
                return !id.isNull() && db->setTextstyle(id) == Acad::eOk;
            }};
}

// The same name-to-id pattern for linetypes; an unknown name is refused before the database is
// touched.
SysVar celtypeVar() {
    return {L"CELTYPE", RTSTR, SysVarScope::Drawing,
            [](SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                v = recordName(db->celtype());
                return true;
            },
            [](const SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                AcDbObjectId id = findRecord(*db, &AcDbDatabase::getLinetypeTable, asText(v));
                return !id.isNull() && db->setCeltype(id) == Acad::eOk;
            }};
}

// CECOLOR: "BYLAYER", "BYBLOCK", an index "1".."255" or a true colour "RGB:r,g,b".
std::wstring colorText(const AcCmColor& c) {
    if (c.isByLayer()) return L"BYLAYER";
    if (c.isByBlock()) return L"BYBLOCK";
    if (c.isByColor())
        return L"RGB:" + std::to_wstring(c.red()) + L"," + std::to_wstring(c.green()) + L"," +
               std::to_wstring(c.blue());
    return std::to_wstring(c.colorIndex());
}

// Reads the forms that colorText writes. The colour is changed only on the paths that return true,
// so a refused text leaves it as it was.
bool parseColor(std::wstring_view text, AcCmColor& color) {
    text = trimBlanks(text);
    if (win::equalNoCase(text, L"BYLAYER")) {
        // 256 and 0 are the colour indexes for by-layer and by-block. They are reached only
        // through the words: typed as the numbers "256" or "0" they fail the 1..255 check below.
        color.setColorIndex(256);
        return true;
    }
    if (win::equalNoCase(text, L"BYBLOCK")) {
        color.setColorIndex(0);
        return true;
    }
    // The size test asks for at least one character behind the prefix, so a bare "RGB:" falls
    // through to parseNumber.
    if (text.size() > 4 && win::equalNoCase(text.substr(0, 4), L"RGB:")) {
        int rgb[3];
        std::size_t pos = 4;
        for (int k = 0; k < 3; ++k) {
            auto n = scanNumber(text, pos);
            // Comparing with floor refuses fractions such as 12.5. It also refuses NaN, which
            // passes both range tests but is unequal to everything.
            if (!n || *n < 0 || *n > 255 || *n != std::floor(*n)) return false;
            rgb[k] = static_cast<int>(*n);
            // A comma must follow the first two components, and pos++ steps over it. In
            // "RGB:10,20,30" the first scan starts at 4 and ends at 6, the comma moves pos to 7,
            // and the next number starts there.
            if (k < 2 && (pos >= text.size() || text[pos++] != L',')) return false;
        }
        // Anything behind the third number is refused; for "RGB:10,20,30" pos has to be 12, the
        // length of the text.
        if (pos != text.size()) return false;
        color.setRGB(static_cast<Adesk::UInt8>(rgb[0]), static_cast<Adesk::UInt8>(rgb[1]),
                     static_cast<Adesk::UInt8>(rgb[2]));
        return true;
    }
    auto n = parseNumber(text);
    if (!n || *n < 1 || *n > 255 || *n != std::floor(*n)) return false;
    color.setColorIndex(static_cast<Adesk::UInt16>(*n));
    return true;
}

SysVar cecolorVar() {
    return {L"CECOLOR", RTSTR, SysVarScope::Drawing,
            [](SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                if (db == nullptr) return false;
                v = colorText(db->cecolor());
                return true;
            },
            [](const SysVarValue& v) {
                AcDbDatabase* db = workingDb();
                AcCmColor color;
                // The chain stops at the first failure, so setCecolor never sees a colour from a
                // text that did not parse.
                return db != nullptr && parseColor(asText(v), color) && db->setCecolor(color) == Acad::eOk;
            }};
}

// The accepted weights have gaps that a lo..hi range cannot express: 10 lies within -3..211 but is
// not in the list.
bool isLineWeight(int w) {
    static const int weights[] = {-3, -2, -1, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53,
                                  60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    for (int k : weights)
        if (k == w) return true;
    return false;
}

// ---- Document variables ---------------------------------------------------------------------

AcApDocument* currentDocument() { return acDocManager->curDocument(); }

// The folder part of the document's file name, with its separator; for an untitled drawing the
// process's current folder, as the host gives its default folder.
std::wstring dwgPrefix(const AcApDocument* doc) {
    // Both kinds of slash count as separators, and the last one is kept in the result:
    // "C:\work\plan.dwg" has it at index 7, so the first 8 characters, "C:\work\", are returned.
    std::wstring name = doc->fileName();
    std::size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) return name.substr(0, slash + 1);
    std::error_code ec;
    // The error_code overload of current_path does not throw when the folder cannot be read; it
    // gives an empty path instead.
    std::wstring folder = win::paths::fromNative(std::filesystem::current_path(ec).string());
    // The empty test protects back(), which is undefined on an empty string. The separator is
    // added only when missing, so a root folder does not end in two.
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

// Opens the "*Active" viewport of the working drawing; null when there is none.
AcDbViewportTableRecord* openActiveViewport(AcDb::OpenMode mode) {
    // The viewport comes back open in the given mode and belongs to the caller, who must close it.
    // A null result leaves nothing open.
    AcDbDatabase* db = workingDb();
    if (db == nullptr) return nullptr;
    AcDbObjectId id = findRecord(*db, &AcDbDatabase::getViewportTable, L"*Active");
    AcDbViewportTableRecord* vport = nullptr;
    if (id.isNull() || acdbOpenObject(vport, id, mode) != Acad::eOk) return nullptr;
    return vport;
}

// The viewport is opened and closed within each read, so read has to return a value of its own and
// not a reference into the record. Its return type must match the variant alternative that type
// stands for.
template <class Read>
SysVar viewportVar(const wchar_t* name, short type, Read read) {
    return {name, type, SysVarScope::Document,
            [read](SysVarValue& v) {
                AcDbViewportTableRecord* vport = openActiveViewport(AcDb::kForRead);
                if (vport == nullptr) return false;
                v = read(*vport);
                vport->close();
                return true;
            },
            {}};
}

// The result goes into the variant without a cast, so get itself must return int, double,
// std::wstring or a point to suit type.
template <class Get>
SysVar documentVar(const wchar_t* name, short type, Get get) {
    return {name, type, SysVarScope::Document,
            [get](SysVarValue& v) {
                AcApDocument* doc = currentDocument();
                if (doc == nullptr) return false;
                v = get(*doc);
                return true;
            },
            {}};
}

// ---- Session variables ----------------------------------------------------------------------

std::map<std::wstring, SysVarValue>& sessionValues() {
    // A function-local static exists from its first use, which is while makeTable runs. It is thus
    // complete before the table that refers to it, and is destroyed after it.
    static std::map<std::wstring, SysVarValue> values;
    return values;
}

// Registers a value kept in the process rather than in a drawing. Without accepts, every value of
// the right type is taken; setting only stores it, so code that depends on the variable has to
// read it back.
SysVar sessionVar(const wchar_t* name, short type, SysVarValue initial,
                  std::function<bool(const SysVarValue&)> accepts = {}) {
    // The initial value is stored at registration, which is why the getter can use at() without a
    // missing-key case. emplace leaves a value that is already there unchanged.
    sessionValues().emplace(name, initial);
    std::wstring key = name;
    return {name, type, SysVarScope::Session,
            [key](SysVarValue& v) {
                v = sessionValues().at(key);
                return true;
            },
            [key, accepts](const SysVarValue& v) {
                if (accepts && !accepts(v)) return false;
                sessionValues()[key] = v;
                return true;
            }};
}

// Both bounds are inclusive: PICKBOX with 0..50 takes 0 and 50 and refuses 51. The initial value
// is not run through this check.
SysVar sessionShort(const wchar_t* name, int initial, int lo, int hi) {
    return sessionVar(name, RTSHORT, initial, [lo, hi](const SysVarValue& v) { return asInt(v) >= lo && asInt(v) <= hi; });
}

// The value is captured by the getter and does not enter sessionValues, so nothing can change it
// later.
SysVar readOnly(const wchar_t* name, short type, SysVarValue value) {
    return {name, type, SysVarScope::Session,
            [value](SysVarValue& v) {
                v = value;
                return true;
            },
            {}};
}

// currentUcs takes UCS coordinates to world ones, so its inverse goes the other way. With an
// unrotated UCS at (10,0,0), the world point (12,5,0) becomes (2,5,0), and ucsToWcs turns it back.
AcGePoint3d wcsToUcs(const AcGePoint3d& p) { return currentUcs().inverse() * p; }
AcGePoint3d ucsToWcs(const AcGePoint3d& p) { return currentUcs() * p; }

// Builds all variables and, through sessionVar, seeds the session values as a side effect. Names
// must be unique regardless of case, because findSysVar returns the first match.
std::vector<SysVar> makeTable() {
    using Db = AcDbDatabase;
    std::vector<SysVar> t;
    // Fixed and computed values.
    t.push_back(readOnly(L"ACADVER", RTSTR, std::wstring(L"18.0s")));
    t.push_back({L"CMDNAMES", RTSTR, SysVarScope::Session,
                 [](SysVarValue& v) {
                     std::wstring names;
                     // Active commands are joined with an apostrophe and none in front of the
                     // first: LINE and ZOOM give "LINE'ZOOM". With no command active the text is
                     // empty and the read still succeeds.
                     for (const auto& n : activeCommands()) names += (names.empty() ? L"" : L"'") + n;
                     v = names;
                     return true;
                 },
                 {}});
    t.push_back({L"CMDACTIVE", RTSHORT, SysVarScope::Session,
                 [](SysVarValue& v) {
                     v = activeCommands().empty() ? 0 : 1;
                     return true;
                 },
                 {}});
    t.push_back(readOnly(L"SCREENSIZE", RTPOINT, AcGePoint3d(1600.0, 900.0, 0.0)));

    // Drawing header.
    t.push_back(clayerVar());
    t.push_back(textstyleVar());
    t.push_back(celtypeVar());
    t.push_back(cecolorVar());
    t.push_back(drawingShort(L"CELWEIGHT", [](Db& db) { return db.celweight(); },
                             [](Db& db, int v) {
                                 // drawingShort checks -3..211 first and this list second. 25
                                 // passes both, while 10 is turned into eInvalidInput here, which
                                 // the caller sees as a plain refusal.
                                 return isLineWeight(v) ? db.setCelweight(static_cast<AcDb::LineWeight>(v)) : Acad::eInvalidInput;
                             }, -3, 211));
    t.push_back(drawingReal(L"CELTSCALE", [](Db& db) { return db.celtscale(); }, [](Db& db, double v) { return db.setCeltscale(v); }, true));
    t.push_back(drawingReal(L"LTSCALE", [](Db& db) { return db.ltscale(); }, [](Db& db, double v) { return db.setLtscale(v); }, true));
    t.push_back(drawingReal(L"TEXTSIZE", [](Db& db) { return db.textsize(); }, [](Db& db, double v) { return db.setTextsize(v); }, true));
    t.push_back(drawingShort(L"TILEMODE", [](Db& db) { return db.tilemode(); }, [](Db& db, int v) { return db.setTilemode(v != 0); }, 0, 1));
    // This setting is reached through the acdb functions, which take the database as a pointer,
    // instead of through a member of the database.
    t.push_back(drawingShort(L"PROXYGRAPHICS", [](Db& db) { return acdb::proxyGraphics(&db); },
                             [](Db& db, int v) { return acdb::setProxyGraphics(&db, static_cast<Adesk::Int16>(v)); }, 0, 1));
    t.push_back(drawingShort(L"MIRRTEXT", [](Db& db) { return db.mirrtext(); }, [](Db& db, int v) { return db.setMirrtext(v != 0); }, 0, 1));
    t.push_back(drawingShort(L"REGENMODE", [](Db& db) { return db.regenmode(); }, [](Db& db, int v) { return db.setRegenmode(v != 0); }, 0, 1));
    t.push_back(drawingShort(L"ATTMODE", [](Db& db) { return db.attmode(); }, [](Db& db, int v) { return db.setAttmode(static_cast<Adesk::Int16>(v)); }, 0, 2));
    t.push_back(drawingShort(L"PDMODE", [](Db& db) { return db.pdmode(); }, [](Db& db, int v) { return db.setPdmode(static_cast<Adesk::Int16>(v)); }, -32768, 32767));
    // The positive flag is left off, so zero and negative sizes go on to the database.
    t.push_back(drawingReal(L"PDSIZE", [](Db& db) { return db.pdsize(); }, [](Db& db, double v) { return db.setPdsize(v); }));
    t.push_back(drawingShort(L"LUNITS", [](Db& db) { return db.lunits(); }, [](Db& db, int v) { return db.setLunits(static_cast<Adesk::Int16>(v)); }, 1, 5));
    t.push_back(drawingShort(L"LUPREC", [](Db& db) { return db.luprec(); }, [](Db& db, int v) { return db.setLuprec(static_cast<Adesk::Int16>(v)); }, 0, 8));
    t.push_back(drawingShort(L"AUNITS", [](Db& db) { return db.aunits(); }, [](Db& db, int v) { return db.setAunits(static_cast<Adesk::Int16>(v)); }, 0, 4));
    t.push_back(drawingShort(L"AUPREC", [](Db& db) { return db.auprec(); }, [](Db& db, int v) { return db.setAuprec(static_cast<Adesk::Int16>(v)); }, 0, 8));
    t.push_back(drawingReal(L"ANGBASE", [](Db& db) { return db.angbase(); }, [](Db& db, double v) { return db.setAngbase(v); }));
    t.push_back(drawingShort(L"ANGDIR", [](Db& db) { return db.angdir(); }, [](Db& db, int v) { return db.setAngdir(v != 0); }, 0, 1));
    // The enum cast is applied only to values within 0..20, which the range check has already
    // ensured.
    t.push_back(drawingShort(L"INSUNITS", [](Db& db) { return db.insunits(); },
                             [](Db& db, int v) { return db.setInsunits(static_cast<AcDb::UnitsValue>(v)); }, 0, 20));
    t.push_back(drawingShort(L"MEASUREMENT", [](Db& db) { return db.measurement(); },
                             [](Db& db, int v) { return db.setMeasurement(static_cast<AcDb::MeasurementValue>(v)); }, 0, 1));
    t.push_back(drawingReal(L"ELEVATION", [](Db& db) { return db.elevation(); }, [](Db& db, double v) { return db.setElevation(v); }));
    t.push_back(drawingReal(L"THICKNESS", [](Db& db) { return db.thickness(); }, [](Db& db, double v) { return db.setThickness(v); }));
    t.push_back(drawingPoint(L"INSBASE", RT3DPOINT, [](Db& db) { return db.insbase(); },
                             [](Db& db, const AcGePoint3d& p) { return db.setInsbase(p); }));
    // The limits are 2D in the database. Reading adds z 0 and writing drops z, so setting (5,7,3)
    // reads back as (5,7,0).
    t.push_back(drawingPoint(L"LIMMIN", RTPOINT, [](Db& db) { return AcGePoint3d(db.limmin().x, db.limmin().y, 0.0); },
                             [](Db& db, const AcGePoint3d& p) { return db.setLimmin(AcGePoint2d(p.x, p.y)); }));
    t.push_back(drawingPoint(L"LIMMAX", RTPOINT, [](Db& db) { return AcGePoint3d(db.limmax().x, db.limmax().y, 0.0); },
                             [](Db& db, const AcGePoint3d& p) { return db.setLimmax(AcGePoint2d(p.x, p.y)); }));
    // The three-argument form leaves these header values without a setter, so they can be read but
    // not set by name.
    t.push_back(drawingPoint(L"EXTMIN", RT3DPOINT, [](Db& db) { return db.extmin(); }));
    t.push_back(drawingPoint(L"EXTMAX", RT3DPOINT, [](Db& db) { return db.extmax(); }));
    t.push_back(drawingPoint(L"UCSORG", RT3DPOINT, [](Db& db) { return db.ucsorg(); }));
    // The variant has no vector alternative. Adding the direction to the origin gives a point with
    // the same components, so (0,1,0) stays (0,1,0).
    t.push_back(drawingPoint(L"UCSXDIR", RT3DPOINT, [](Db& db) { return AcGePoint3d::kOrigin + db.ucsxdir(); }));
    t.push_back(drawingPoint(L"UCSYDIR", RT3DPOINT, [](Db& db) { return AcGePoint3d::kOrigin + db.ucsydir(); }));
    const wchar_t* const useri[] = {L"USERI1", L"USERI2", L"USERI3", L"USERI4", L"USERI5"};
    const wchar_t* const userr[] = {L"USERR1", L"USERR2", L"USERR3", L"USERR4", L"USERR5"};
    using GetI = Adesk::Int16 (Db::*)() const;
    using SetI = Acad::ErrorStatus (Db::*)(Adesk::Int16);
    using GetR = double (Db::*)() const;
    using SetR = Acad::ErrorStatus (Db::*)(double);
    // The name, getter and setter arrays are matched by position: entry k in each must belong to
    // the same variable, or one variable would read another's slot.
    const GetI getI[] = {&Db::useri1, &Db::useri2, &Db::useri3, &Db::useri4, &Db::useri5};
    const SetI setI[] = {&Db::setUseri1, &Db::setUseri2, &Db::setUseri3, &Db::setUseri4, &Db::setUseri5};
    const GetR getR[] = {&Db::userr1, &Db::userr2, &Db::userr3, &Db::userr4, &Db::userr5};
    const SetR setR[] = {&Db::setUserr1, &Db::setUserr2, &Db::setUserr3, &Db::setUserr4, &Db::setUserr5};
    for (int k = 0; k < 5; ++k) {
        // The member pointers are copied into locals and captured by value, because the lambdas
        // outlive these arrays. The -32768..32767 range keeps the cast to Int16 lossless.
        GetI gi = getI[k];
        SetI si = setI[k];
        GetR gr = getR[k];
        SetR sr = setR[k];
        t.push_back(drawingShort(useri[k], [gi](Db& db) { return (db.*gi)(); },
                                 [si](Db& db, int v) { return (db.*si)(static_cast<Adesk::Int16>(v)); }, -32768, 32767));
        t.push_back(drawingReal(userr[k], [gr](Db& db) { return (db.*gr)(); }, [sr](Db& db, double v) { return (db.*sr)(v); }));
    }

    // The current document and its view.
    t.push_back(documentVar(L"DWGNAME", RTSTR, [](const AcApDocument& d) { return std::wstring(d.docTitle()); }));
    t.push_back(documentVar(L"DWGPREFIX", RTSTR, [](const AcApDocument& d) { return dwgPrefix(&d); }));
    // The flag is the reverse of isUntitled: 1 once the drawing has a name.
    t.push_back(documentVar(L"DWGTITLED", RTSHORT, [](const AcApDocument& d) { return d.isUntitled() ? 0 : 1; }));
    t.push_back(documentVar(L"DBMOD", RTSHORT, [](const AcApDocument& d) { return static_cast<int>(dataOf(&d).dbmod); }));
    // The view centre has only x and y, so z is filled with 0.
    t.push_back(viewportVar(L"VIEWCTR", RT3DPOINT, [](const AcDbViewportTableRecord& v) {
        return AcGePoint3d(v.centerPoint().x, v.centerPoint().y, 0.0);
    }));
    t.push_back(viewportVar(L"VIEWSIZE", RTREAL, [](const AcDbViewportTableRecord& v) { return v.height(); }));
    t.push_back(viewportVar(L"VIEWDIR", RT3DPOINT, [](const AcDbViewportTableRecord& v) {
        return AcGePoint3d::kOrigin + v.viewDirection();
    }));
    t.push_back(viewportVar(L"VIEWTWIST", RTREAL, [](const AcDbViewportTableRecord& v) { return v.viewTwist(); }));
    t.push_back(viewportVar(L"VIEWMODE", RTSHORT, [](const AcDbViewportTableRecord& v) { return static_cast<int>(v.viewMode()); }));
    t.push_back(viewportVar(L"LENSLENGTH", RTREAL, [](const AcDbViewportTableRecord& v) { return v.lensLength(); }));
    t.push_back(viewportVar(L"FRONTZ", RTREAL, [](const AcDbViewportTableRecord& v) { return v.frontClipDistance(); }));
    t.push_back(viewportVar(L"BACKZ", RTREAL, [](const AcDbViewportTableRecord& v) { return v.backClipDistance(); }));
    // Starts as a read-only viewport variable and receives its setter before push_back, which
    // copies it; a setter assigned after that would not reach the table.
    SysVar snapang = viewportVar(L"SNAPANG", RTREAL, [](const AcDbViewportTableRecord& v) { return v.snapAngle(); });
    snapang.set = [](const SysVarValue& v) {
        // The value is checked before the viewport is opened for writing, so a refused value
        // leaves the record untouched.
        if (!std::isfinite(asReal(v))) return false;
        AcDbViewportTableRecord* vport = openActiveViewport(AcDb::kForWrite);
        if (vport == nullptr) return false;
        vport->setSnapAngle(asReal(v));
        vport->close();
        return true;
    };
    t.push_back(snapang);
    // The point is kept in world coordinates and converted on each access, so after a change of
    // UCS the same stored point reads differently. Without a drawing the UCS is the identity and
    // both directions still succeed.
    t.push_back({L"LASTPOINT", RT3DPOINT, SysVarScope::Session,
                 [](SysVarValue& v) {
                     v = wcsToUcs(input::lastPoint());
                     return true;
                 },
                 [](const SysVarValue& v) {
                     input::setLastPoint(ucsToWcs(asPoint(v)));
                     return true;
                 }});

    // The session.
    t.push_back(sessionShort(L"CVPORT", 2, 1, 32767));
    t.push_back(sessionShort(L"CMDECHO", 1, 0, 1));
    t.push_back(sessionShort(L"OSMODE", 4133, 0, 16383));
    t.push_back(sessionShort(L"ORTHOMODE", 0, 0, 1));
    t.push_back(sessionShort(L"SNAPMODE", 0, 0, 1));
    t.push_back(sessionShort(L"GRIDMODE", 0, 0, 1));
    t.push_back(sessionShort(L"FILEDIA", 1, 0, 1));
    t.push_back(sessionShort(L"CMDDIA", 1, 0, 1));
    t.push_back(sessionShort(L"ATTREQ", 1, 0, 1));
    t.push_back(sessionShort(L"ATTDIA", 0, 0, 1));
    t.push_back(sessionShort(L"EXPERT", 0, 0, 5));
    t.push_back(sessionShort(L"PICKFIRST", 1, 0, 1));
    t.push_back(sessionShort(L"PICKBOX", 3, 0, 50));
    t.push_back(sessionShort(L"HIGHLIGHT", 1, 0, 1));
    t.push_back(sessionShort(L"SAVETIME", 10, 0, 600));
    t.push_back(sessionShort(L"ERRNO", 0, -32768, 32767));
    // The most items -ARRAY makes.
    t.push_back(sessionVar(L"MAXARRAY", RTLONG, 100000, [](const SysVarValue& v) { return asInt(v) >= 1; }));
    // The literal must be 1.0 and not 1, which would store the int alternative and make asReal
    // throw. 0 is accepted, while NaN fails the comparison.
    t.push_back(sessionVar(L"DIMSCALE", RTREAL, 1.0, [](const SysVarValue& v) { return asReal(v) >= 0.0; }));
    // No accepts function is given, so these take any text, including an empty one.
    for (const wchar_t* name : {L"USERS1", L"USERS2", L"USERS3", L"USERS4", L"USERS5"})
        t.push_back(sessionVar(name, RTSTR, std::wstring()));
    return t;
}

const std::vector<SysVar>& table() {
    // Built on first use, once, and never changed afterwards, so the pointers findSysVar hands out
    // stay valid while the table lives.
    static const std::vector<SysVar> t = makeTable();
    return t;
}

}  // namespace

// A linear scan that ignores case; the caller does not own the result and must not delete it.
const SysVar* findSysVar(std::wstring_view name) {
    for (const SysVar& var : table())
        if (win::equalNoCase(var.name, name)) return &var;
    return nullptr;
}

std::wstring sysVarText(const SysVar& var, const SysVarValue& value) {
    switch (var.type) {
    case RTSHORT: return std::to_wstring(asInt(value));
    case RTREAL: return formatFixed(asReal(value), 4);
    // The quotes make an empty text visible as "\"\""; quotes inside the value are not escaped.
    case RTSTR: return L"\"" + asText(value) + L"\"";
    // A 2D point is shown without its z: (12,9,0) becomes "12.0000,9.0000".
    case RTPOINT: return formatFixed(asPoint(value).x, 4) + L"," + formatFixed(asPoint(value).y, 4);
    default:
        return formatFixed(asPoint(value).x, 4) + L"," + formatFixed(asPoint(value).y, 4) + L"," +
               formatFixed(asPoint(value).z, 4);
    }
}

}  // namespace aced::detail
