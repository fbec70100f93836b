// Helpers shared by the DXF tests: drawings to DXF text and back, with the reader's or
// writer's message in the failure, and an entity appended to a block.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AcDbDxfFile.h"
#include "dbmain.h"

namespace dxftest {

// The message texts are ASCII; widened characters are cut to bytes for the failure output.
inline std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

inline std::string save(AcDbDatabase& db, int precision = 16) {
    std::string text;
    std::wstring message;
    EXPECT_EQ(acdbWriteDxfData(&db, text, precision, &message), Acad::eOk) << narrow(message);
    return text;
}

// A new database (without the default tables) read from the text.
inline std::unique_ptr<AcDbDatabase> open(const std::string& text) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    std::wstring message;
    EXPECT_EQ(acdbReadDxfData(db.get(), text, &message), Acad::eOk) << narrow(message);
    return db;
}

// The text of a drawing once it has been read back: reading gives model and paper space their
// layouts, so a drawing made in memory without them gains them there; from then on a file reads
// back and saves as it was.
inline std::string settled(const std::string& text, int precision = 16) {
    return save(*open(text), precision);
}

// Appends ent to the block (model space, paper space or a block definition) and closes it.
inline AcDbObjectId appendTo(AcDbObjectId blockId, AcDbEntity* ent) {
    AcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(block->appendAcDbEntity(id, ent), Acad::eOk);
    ent->close();
    block->close();
    return id;
}

}  // namespace dxftest
