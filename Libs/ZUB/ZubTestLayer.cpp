#include "ZubTestLayer.h"

#include <cwchar>
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "CString.h"
#include "PDB_Error.h"
#include "ZUB_CLayerDef.h"
#include "ZubLayer.h"
#include "acedads.h"
#include "acedcmd.h"
#include "acedprint.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"
#include "detail/ZubReportStatus.h"
#include "detail/ZubScopedObject.h"
#include "wincrt.h"

namespace {

constexpr int kDefaultColor = 7;
constexpr const ACHAR* kContinuous = L"CONTINUOUS";
constexpr const ACHAR* kContinuousDe = L"AUSGEZOGEN";
constexpr const ACHAR* kProductLinetypeFile = L"Plavex";
constexpr const ACHAR* kWildcardCharacters = L"#@*?[";

using zub::detail::ScopedObject;

bool isPattern(const ACHAR* name) { return name != nullptr && std::wcspbrk(name, kWildcardCharacters) != nullptr; }

// The continuous line type by whichever name the drawing holds; "" when it holds neither.
CString defaultLinetype(AcDbDatabase* db) {
    AcDbLinetypeTable* raw = nullptr;
    if (db->getLinetypeTable(raw, AcDb::kForRead) != Acad::eOk) return CString();
    ScopedObject<AcDbLinetypeTable> table(raw);
    if (table->has(kContinuous)) return kContinuous;
    if (table->has(kContinuousDe)) return kContinuousDe;
    return CString();
}

// Colour and line type of the project's LAYER.DEF for `name`: the record of that name without
// regard to case, else the first wildcard record matching it. False when the project has no
// file, it cannot be read or no record fits.
bool layerDefinition(const ACHAR* name, int& color, CString& linetype) {
    ZUB_CLayerDef definitions(1);
    if (!definitions.FileExists()) return false;
    if (!ZUB_CHECK(definitions.ReadAllValues())) return false;
    ZUB_CObjLayerDef* record = definitions.GetRecordFromLayerName(name);
    for (ZUB_CObjLayerDef* candidate = definitions.GetFirstRecord(); record == nullptr && candidate != nullptr;
         candidate = definitions.GetNextRecord()) {
        const ACHAR* pattern = candidate->GetLayerName();
        if (*pattern != L'\0' && isPattern(pattern) && acutWcMatch(name, pattern) == RTNORM) record = candidate;
    }
    if (record == nullptr) return false;
    color = record->GetColor();
    linetype = record->GetLineType();
    return true;
}

// Step 2 of test_layer: the layer exists afterwards. `existed` tells whether it was there. Each
// failure is reported here.
bool ensureLayer(AcDbDatabase* db, const ACHAR* name, bool& existed) {
    AcDbLayerTable* rawTable = nullptr;
    if (!ZUB_CHECK(db->getLayerTable(rawTable, AcDb::kForRead) == Acad::eOk)) return false;
    ScopedObject<AcDbLayerTable> table(rawTable);
    existed = table->has(name);
    if (existed) return true;

    // A new layer starts with the line type and colour of layer "0".
    AcDbLayerTableRecord* rawZero = nullptr;
    if (!ZUB_CHECK(table->getAt(L"0", rawZero, AcDb::kForRead) == Acad::eOk)) return false;
    AcDbObjectId linetypeId;
    AcCmColor color;
    {
        const ScopedObject<AcDbLayerTableRecord> zero(rawZero);
        linetypeId = zero->linetypeObjectId();
        color = zero->color();
    }

    auto record = std::make_unique<AcDbLayerTableRecord>();
    if (!ZUB_CHECK(record->setName(name) == Acad::eOk)) return false;
    record->setLinetypeObjectId(linetypeId);
    record->setColor(color);
    const Acad::ErrorStatus es = table->upgradeOpen();
    if (es != Acad::eOk) {
        ZUB_REPORT_STATUS(es);
        return false;
    }
    if (!ZUB_CHECK(table->add(record.get()) == Acad::eOk)) return false;
    record.release()->close();
    return true;
}

void makeCurrent(const ACHAR* name) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* rawTable = nullptr;
    if (db == nullptr || db->getLayerTable(rawTable, AcDb::kForRead) != Acad::eOk) return;
    ScopedObject<AcDbLayerTable> table(rawTable);
    AcDbObjectId id;
    if (table->getAt(name, id) != Acad::eOk) return;
    db->setClayer(id);   // a frozen layer is refused by the host; the outcome does not matter here
}

}  // namespace

int test_layer(const ACHAR* name, int makeCurrentFlag) {
    if (!ZUB_CHECK(name != nullptr && std::wcslen(name) < static_cast<std::size_t>(kZubLayerNameLimit))) return RTERROR;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    bool existed = false;
    if (!ZUB_CHECK(db != nullptr) || !ensureLayer(db, name, existed)) return RTERROR;
    if (existed) {
        if (makeCurrentFlag) makeCurrent(name);
        return RTNORM;
    }

    const CString fallback = defaultLinetype(db);
    int color = kDefaultColor;
    CString linetype = fallback;
    if (!layerDefinition(name, color, linetype)) {
        color = kDefaultColor;
        linetype = fallback;
    }
    if (color < 1 || color > 255) color = kDefaultColor;
    if (linetype.IsEmpty())
        return ZUB_MakeLayer(name, static_cast<Adesk::Int16>(color), fallback.GetString(), makeCurrentFlag);
    // Either spelling of the continuous line type means the one the drawing holds.
    if (linetype.CompareNoCase(kContinuous) == 0 || linetype.CompareNoCase(kContinuousDe) == 0) {
        linetype = fallback;
    } else if (ZUB_GetLinetypeId(linetype.GetString()).isNull()) {
        if (!ZUB_CHECK(db->loadLineTypeFile(linetype.GetString(), kProductLinetypeFile) == Acad::eOk)) return RTERROR;
    }
    // ZUB_MakeLayer reports its own failures.
    return ZUB_MakeLayer(name, static_cast<Adesk::Int16>(color), linetype.GetString(), makeCurrentFlag);
}

int call_clayer(const ACHAR* name) {
    if (test_layer(name, 1) == RTNORM) return RTNORM;
    resbuf* args = acutBuildList(RTSTR, L"clayer", RTSTR, name != nullptr ? name : L"", RTNONE);
    resbuf* result = nullptr;
    const int rc = args != nullptr ? acedInvoke(args, &result) : RTERROR;
    if (args != nullptr) acutRelRb(args);
    if (rc == RTNORM) {
        if (result != nullptr) acutRelRb(result);
        return RTNORM;
    }
    acutPrintf(L"Error pFile call_clayer");
    return RTERROR;
}
