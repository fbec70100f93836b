// The import of the space definitions from the template drawing.
#include "MelvorTemplateImport.h"

#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecPropertySets.h"
#include "AecStyleImport.h"
#include "afxwin.h"
#include "detail/ZubCheck.h"

namespace {

// Passed to ZUB_CHECK_AS so that a failed check in this code carries its own source name.
constexpr const wchar_t* kSource = L"MelvorTemplateImport";

// The mode handed to every aecImportStyles call here, under which a definition already in the
// target drawing stays as it is.
constexpr int kKeepExisting = 0;

// Takes a format with one or two %s, matching the arguments given.
void report(const wchar_t* format, const CString& first, const CString& second = CString()) {
    CString message;
    // An empty second text means the format has a single %s, so only one argument is handed over.
    if (second.IsEmpty())
        message.Format(format, first.GetString());
    else
        message.Format(format, first.GetString(), second.GetString());
    AfxMessageBox(message);
}

// A missing dictionary is an ordinary answer and gives false; only a named objects dictionary that
// does not open goes through the check.
bool hasDictionary(AcDbDatabase* db, const wchar_t* name) {
    AcDbObjectPointer<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForRead);
    AcDbObjectId id;
    return ZUB_CHECK_AS(kSource, nod.openStatus() == Acad::eOk) && nod->getAt(name, id) == Acad::eOk;
}

// Walks two levels, from the named objects dictionary to the named dictionary and then to the
// entry; a miss on either level gives false.
bool hasEntry(AcDbDatabase* db, const wchar_t* dictionary, const wchar_t* name) {
    AcDbObjectPointer<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForRead);
    AcDbObjectId id;
    if (!ZUB_CHECK_AS(kSource, nod.openStatus() == Acad::eOk) || nod->getAt(dictionary, id) != Acad::eOk) return false;
    AcDbObjectPointer<AcDbDictionary> entries(id, AcDb::kForRead);
    // The id is reused: getAt writes the entry's id over the dictionary's, which is no longer
    // needed because the dictionary is open by now.
    return entries.openStatus() == Acad::eOk && entries->getAt(name, id) == Acad::eOk;
}

// Copies the one definition `name` of the dictionary; false (after its message box) when the
// template lacks the dictionary or the definition.
bool importOne(AcDbDatabase* target, AcDbDatabase* side, const CString& templatePath, const wchar_t* dictionary,
               const wchar_t* name, const wchar_t* noDictionary, const wchar_t* noEntry) {
    if (!hasDictionary(side, dictionary)) {
        report(noDictionary, templatePath);
        return false;
    }
    if (!hasEntry(side, dictionary, name)) {
        report(noEntry, templatePath);
        return false;
    }
    aecImportStyles(target, side, dictionary, {name}, kKeepExisting);
    return true;
}

}  // namespace

// Works in the order blocks, property set, table style, and stops at the first group that fails.
// What an earlier group has copied by then stays in the target.
void importTemplateDefinitions(AcDbDatabase* target, const CString& templatePath, bool spaceMid,
                               bool spaceMidCostCenter, bool spacesPropertySet, bool costCenterTableStyle) {
    if (target == nullptr) return;
    // Built without default content and without a document, which a database needs before
    // readDwgFile fills it from a file.
    auto side = std::make_unique<AcDbDatabase>(false, true);
    if (side->readDwgFile(templatePath, 0x40) != Acad::eOk) {
        report(L"The template drawing %s could not be opened!", templatePath);
        return;
    }
    if (spaceMid || spaceMidCostCenter) {
        if (!hasDictionary(side.get(), kAecMvBlockDefs)) {
            report(L"The Mv-Block definitions in the template drawing %s could not be opened!", templatePath);
            return;
        }
        // Both block names are looked up before anything is copied. If SpaceMid is found and
        // SpaceMidCostCenter is not, one message appears and neither block is imported; if both
        // are missing, each gets its own message.
        std::vector<std::wstring> blocks;
        bool missing = false;
        for (const auto& [wanted, name] : {std::pair{spaceMid, L"SpaceMid"}, std::pair{spaceMidCostCenter, L"SpaceMidCostCenter"}}) {
            if (!wanted) continue;
            if (hasEntry(side.get(), kAecMvBlockDefs, name)) {
                blocks.emplace_back(name);
                continue;
            }
            report(L"The Mv-Block \"%s\" in the template drawing %s could not be found!", name, templatePath);
            missing = true;
        }
        if (missing) return;
        aecImportStyles(target, side.get(), kAecMvBlockDefs, blocks, kKeepExisting);
    }
    if (spacesPropertySet &&
        !importOne(target, side.get(), templatePath, kAecPropertySetDefs, L"Spaces",
                   L"The property set definitions in the template drawing %s could not be opened!",
                   L"The property set \"Spaces\" in the template drawing %s could not be found!"))
        return;
    // The result can be ignored because nothing follows this step, and importOne has already told
    // the user about a failure.
    if (costCenterTableStyle)
        importOne(target, side.get(), templatePath, kAecTableStyles, L"CostCenterTable",
                  L"The table style definitions in the template drawing %s could not be opened!",
                  L"The table style  \"CostCenterTable\" in the template drawing %s could not be found!");
}
