/*
 * Loads one text style of the working drawing into plain members, so that the object holds no
 * pointer to a drawing object once it is built. The constructor looks the name up in the text
 * style table, has a missing style created with a font chosen by its name, and then copies the
 * values out of the record. A failure before the record is open returns early and leaves the valid
 * flag at 0.
 */
#include "ZUB_CTextStyle.h"

#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"
#include "detail/ZubTolerance.h"

#include <cmath>
#include <cwchar>
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbTextStyleTable.h"
#include "PDB_Error.h"
#include "ZubDocGuards.h"
#include "ZubEnv.h"
#include "acedads.h"
#include "adscodes.h"

using zub::detail::ScopedObject;

namespace {

constexpr const wchar_t* kSource = L"ZUB_CTextStyle";

struct FontChoice {
    const wchar_t* pattern;
    const wchar_t* fontFile;
};
// "SIM" has no wildcard and matches only that exact name, so "SIMPLEX" passes it by and reaches
// its own pattern.
constexpr FontChoice kFontChoices[] = {
    {L"ISO*", L"ISO8.SHX"},         {L"ROMANS*", L"ROMANS8.SHX"}, {L"SIM", L"SIM.SHX"},
    {L"SIMPLEX*", L"SIMPLEX8.SHX"}, {L"COMPLEX*", L"COMPLEX8.SHX"}, {L"ITALIC*", L"ITALIC8.SHX"},
};
constexpr const wchar_t* kFallbackFonts[] = {L"ISO8.SHX", L"ROMANS8.SHX", L"SIMPLEX8.SHX", L"ROMANS.SHX",
                                              L"TXT.SHX"};

// A lookup counts as found when it gives more than four characters.
bool fontFound(const wchar_t* fontFile) { return std::wcslen(plvx_findfile(fontFile)) > 4; }

// The font file for a new style of that (upper-case) name; empty when none is found.
CString chooseFont(const CString& upperName) {
    for (const auto& choice : kFontChoices) {
        if (acutWcMatch(upperName, choice.pattern) != RTNORM) continue;
        if (fontFound(choice.fontFile)) return choice.fontFile;
        // The first matching pattern settles the choice even when its font is missing. "ROMANS-3"
        // without ROMANS8.SHX goes straight to the fallback list, which starts with ISO8.SHX.
        break;
    }
    for (const wchar_t* font : kFallbackFonts)
        if (fontFound(font)) return font;
    return CString();
}

// Adds the style to the table (open for read) under the upper-case name; false when no font is
// found or the table refuses.
bool createStyle(AcDbTextStyleTable* table, const CString& upperName) {
    const CString font = chooseFont(upperName);
    if (font.IsEmpty()) return false;
    auto record = std::make_unique<AcDbTextStyleTableRecord>();
    // The record is filled before the table is opened for write, so a refused value leaves the
    // drawing untouched and the unique_ptr deletes the record. A text size of 0 means that the
    // style has no fixed height.
    if (record->setName(upperName) != Acad::eOk || record->setFileName(font) != Acad::eOk ||
        record->setTextSize(0.0) != Acad::eOk)
        return false;
    if (table->upgradeOpen() != Acad::eOk) return false;
    const bool added = table->add(record.get()) == Acad::eOk;
    // Once added, the record belongs to the database and must be closed, not deleted, so the
    // unique_ptr gives it up first. A record the table refused stays with the unique_ptr and is
    // deleted.
    if (added) record.release()->close();
    // The caller goes on reading from this table, so it is returned to the read mode in which it
    // was passed in.
    table->downgradeOpen();
    return added;
}

}  // namespace

ZUB_CTextStyle::ZUB_CTextStyle() = default;

ZUB_CTextStyle::ZUB_CTextStyle(const wchar_t* styleName) {
    if (!ZUB_CHECK_AS(kSource, styleName != nullptr && *styleName != 0)) return;
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return;
    AcDbTextStyleTableRecord* rawRecord = nullptr;
    {
        AcDbTextStyleTable* rawTable = nullptr;
        if (!ZUB_CHECK_AS(kSource, db->getTextStyleTable(rawTable, AcDb::kForRead) == Acad::eOk)) return;
        const ScopedObject<AcDbTextStyleTable> table(rawTable);
        CString name = styleName;
        if (!table->has(name)) {
            // The upper-case form stays in name, so the getAt below asks for the style under the
            // name it was created with.
            name.MakeUpper();
            if (!ZUB_CHECK_AS(kSource, createStyle(table.get(), name))) return;
        }
        if (!ZUB_CHECK_AS(kSource, table->getAt(name, rawRecord, AcDb::kForRead) == Acad::eOk)) return;
    }
    const ScopedObject<AcDbTextStyleTableRecord> record(rawRecord);
    // A size of 0.0, as createStyle sets it, lies 1e-6 away from the compared value and gives the
    // flag 0; a size of 2.5 gives 1.
    m_dTextSize = record->textSize();
    // A size of (about) 1e-6 counts as no fixed height.
    m_iFixedHeight = std::fabs(m_dTextSize - 1e-6) <= zub::detail::kTolerance ? 0 : 1;
    m_dWidthFactor = record->xScale();
    const ACHAR* recordName = nullptr;
    // The name is taken from the record, so it has the drawing's spelling and not the caller's.
    if (record->getName(recordName) == Acad::eOk && recordName != nullptr) m_cStrStyleName = recordName;
    const ACHAR* fontFile = nullptr;
    if (record->fileName(fontFile) == Acad::eOk && fontFile != nullptr) m_cStrFontFile = fontFile;
    m_iValid = 1;
}

ZUB_CTextStyle::~ZUB_CTextStyle() = default;

int ZUB_CTextStyle::SetFontFile(const wchar_t* fontFile) {
    if (fontFile == nullptr || *fontFile == 0 || !fontFound(fontFile)) return 0;
    // The name is kept as the caller gave it, not as the path that the lookup found.
    m_cStrFontFile = fontFile;
    return 1;
}
