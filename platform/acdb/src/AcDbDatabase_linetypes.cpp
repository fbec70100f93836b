// Loading line types from .lin files into the line type table.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLinetypeTable.h"
#include "AcGeVector2d.h"
#include "core/LinFile.h"
#include "core/Lookup.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The file's text: from the support folder (or the path given), else the built-in acad.lin.
bool readLinFile(AcDbDatabase* db, const ACHAR* fileName, std::wstring& text) {
    // A dot marks an extension only after the last slash: in C:\v1.2\iso the dot at 5 comes before
    // the slash at 7, so .lin is added.
    std::wstring name(fileName);
    const std::size_t slash = name.find_last_of(L"\\/");
    const std::size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) name += L".lin";
    ACHAR path[4096];
    if (acdbHostApplicationServices()->findFile(path, 4096, name.c_str(), db,
                                                AcDbHostApplicationServices::kLinetypeFile) == Acad::eOk) {
        std::ifstream in(win::toUtf8(path), std::ios::binary);
        // A file that was found but cannot be opened ends the search; the built-in text stands in
        // only when no file was found.
        if (!in) return false;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text = win::fromUtf8(bytes);
        return true;
    }
    if (win::equalNoCase(name, L"acad.lin")) {
        text = acdbcore::kBuiltinAcadLin;
        return true;
    }
    return false;
}

// Builds a record that belongs to the caller until a table accepts it. Text styles are looked up
// by name in db, the database the record is meant for.
AcDbLinetypeTableRecord* makeRecord(AcDbDatabase* db, const acdbcore::LinDefinition& def) {
    auto* rec = new AcDbLinetypeTableRecord;
    rec->setName(def.name.c_str());
    rec->setComments(def.description.c_str());
    rec->setNumDashes(static_cast<int>(def.dashes.size()));
    double length = 0.0;
    for (std::size_t i = 0; i < def.dashes.size(); ++i) {
        const acdbcore::LinDash& d = def.dashes[i];
        const int k = static_cast<int>(i);
        // Gaps have negative lengths, so absolute values are summed: 0.5, -0.25, 0, -0.25 give a
        // pattern length of 1.0.
        length += std::fabs(d.length);
        rec->setDashLengthAt(k, d.length);
        if (!d.hasText && !d.hasShape) continue;
        if (d.hasText) {
            rec->setTextAt(k, d.text.c_str());
            rec->setShapeStyleAt(k, acdbcore::findRecordId(db->textStyleTableId(), d.styleName));
        }
        rec->setShapeScaleAt(k, d.scale);
        // Degrees become radians: 90 gives about 1.5708.
        rec->setShapeRotationAt(k, d.rotation * kPi / 180.0);
        rec->setShapeIsUcsOrientedAt(k, d.absoluteRotation);
        rec->setShapeOffsetAt(k, AcGeVector2d(d.x, d.y));
    }
    rec->setPatternLength(length);
    return rec;
}

}  // namespace

// Loads the definition named ltName, without regard to case, or the whole file for "*". A record
// already in the table is kept: asked for by name this gives eDuplicateRecordName, under "*" it is
// passed over silently. Under "*" a failed add does not stop the rest, and the last such failure
// is returned.
Acad::ErrorStatus AcDbDatabase::loadLineTypeFile(const ACHAR* ltName, const ACHAR* fileName) {
    if (ltName == nullptr || *ltName == 0 || fileName == nullptr || *fileName == 0) return Acad::eInvalidInput;
    std::wstring text;
    if (!readLinFile(this, fileName, text)) return Acad::eFileNotFound;
    const std::vector<acdbcore::LinDefinition> defs = acdbcore::parseLin(text);
    const bool all = std::wstring(ltName) == L"*";
    AcDbLinetypeTable* table = nullptr;
    if (Acad::ErrorStatus es = getLinetypeTable(table, AcDb::kForWrite); es != Acad::eOk) return es;
    bool found = false;
    Acad::ErrorStatus result = Acad::eOk;
    for (const acdbcore::LinDefinition& def : defs) {
        if (!all && !win::equalNoCase(def.name, ltName)) continue;
        found = true;
        if (table->has(def.name.c_str())) {
            if (!all) result = Acad::eDuplicateRecordName;
            continue;
        }
        AcDbLinetypeTableRecord* rec = makeRecord(this, def);
        // The table takes over the record only on success, so a refused one is deleted here.
        if (Acad::ErrorStatus es = table->add(rec); es != Acad::eOk) {
            delete rec;
            result = es;
            continue;
        }
        rec->close();
        if (!all) break;
    }
    table->close();
    // Under "*" this means that the text held no definitions.
    if (!found) return Acad::eKeyNotFound;
    return result;
}
