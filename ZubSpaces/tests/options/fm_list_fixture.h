// The FM list tests' drawing (room settings and standard entries) and fields made from
// definition lines.
#pragma once

#include <gtest/gtest.h>

#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "ZubSpacesApp.h"
#include "arch_working_drawing.h"

namespace fmlisttest {

inline CFmExtensionElement* add(CFmExtensionList& list, const wchar_t* line) {
    auto* field = new CFmExtensionElement(&list);
    field->createFromFile(line);
    list.AddTail(field);
    return field;
}

class FmListDrawing : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
    }
};

}  // namespace fmlisttest
