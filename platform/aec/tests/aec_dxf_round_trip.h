// Saving a drawing as DXF, opening and saving again, for tests of what survives a save.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"

namespace aectest {

// Saves `db`, opens the text and saves it, then opens that into `back` and saves once more,
// expecting the last two saves to be the same. Answers the second save (empty on a failure).
inline std::string stableDxfRoundTrip(AcDbDatabase& db, AcDbDatabase& back) {
    std::string saved, first, second;
    AcDbDatabase opened(false, true);
    if (acdbWriteDxfData(&db, saved) != Acad::eOk || acdbReadDxfData(&opened, saved) != Acad::eOk ||
        acdbWriteDxfData(&opened, first) != Acad::eOk || acdbReadDxfData(&back, first) != Acad::eOk ||
        acdbWriteDxfData(&back, second) != Acad::eOk) {
        ADD_FAILURE() << "the drawing could not be saved and opened";
        return {};
    }
    EXPECT_TRUE(first == second) << "a second save differs from the first";
    return first;
}

}  // namespace aectest
