#include "roombook_fixture.h"

#include <gtest/gtest.h>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AecApp.h"
#include "AecDbSpace.h"
#include "AecGe.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "ZUB_CAecGeometry.h"
#include "ZubReg.h"
#include "aced/output.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"
#include "xl/Application.h"
#include "xl/Workbook.h"
#include "xl/Xlsx.h"

namespace roombook {

namespace fs = std::filesystem;

const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"roombook-test"};
    return folder.path();
}

const wchar_t* templatePath() { return L"C:\\Templates\\Comprehensible Areas List.xlt"; }

void setTemplate(int kind, const std::wstring& path) {
    AecAppDbx* app = AecAppDbx::find(L"Kavrax");
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->profile()->setString(L"ExcelTemplate", kind == 1 ? L"Template_1" : L"Template_2", path.c_str()));
}

std::vector<std::wstring> messageBoxes() {
    std::vector<std::wstring> texts;
    for (const auto& r : win::ui::transcript())
        if (r.kind == "msgbox") texts.push_back(r.text);
    return texts;
}

AcDbObjectId roomOver(AcDbDatabase* db, double x0, double y0, double x1, double y1, const wchar_t* number) {
    AcDbObjectId space;
    EXPECT_EQ(aecAddSpace(db, AecGeProfile(AecGeRing::rectangle({x0, y0}, {x1, y1})), L"S", 2.5, false, space), Acad::eOk);
    ZUB_CAecGeometry geometry(space);
    const AcDbObjectId id = QuorvelSpace::createFromZUB_AecSpace(&geometry);
    EXPECT_FALSE(id.isNull());
    QuorvelSpace* room = nullptr;
    if (acdbOpenObject(room, id, AcDb::kForWrite) == Acad::eOk) {
        room->QuorvelSpaceBase::setCStringMember(QuorvelSpaceBase::kNummer, number);
        room->close();
    }
    return id;
}

AcDbObjectId hierarchy(const wchar_t* number) {
    auto* node = new QuorvelSpaceGroup();
    EXPECT_EQ(node->Initialisierung(L"ZUB_HIER"), 1);
    node->setCStringMember(QuorvelSpaceBase::kNummer, number);
    const AcDbObjectId id = node->objectId();
    node->close();
    return id;
}

void adopt(const AcDbObjectId& parent, const AcDbObjectId& child) {
    QuorvelSpaceGroup* node = nullptr;
    ASSERT_EQ(acdbOpenObject(node, parent, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(node->setzeAlsParent(child), 1);
    AcDbObjectIdArray children = node->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
    children.append(child);
    node->setObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren, children);
    node->close();
}

std::wstring roomBookName(const AcDbObjectId& id) {
    QuorvelSpaceBase* object = nullptr;
    CString text;
    if (acdbOpenObject(object, id, AcDb::kForRead) == Acad::eOk) {
        object->getNameRaumbuch(text, 0);
        object->close();
    }
    return std::wstring(text);
}

AcDbObjectId line(AcDbDatabase* db) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(table->getAt(L"*Model_Space", model, AcDb::kForWrite), Acad::eOk);
    table->close();
    AcDbObjectId id;
    auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(model->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    model->close();
    return id;
}

namespace {

class RoomBookEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        fs::create_directories(tempFolder() / "c" / "Temp");
        fs::create_directories(tempFolder() / "c" / "Templates");
        xl::Workbook book(L"");
        book.addSheet(L"Sheet1");
        ASSERT_FALSE(xl::writeXlsx(book, tempFolder() / "c" / "Templates" / "Comprehensible Areas List.xlt"));
        ASSERT_EQ(SetPlavex14VarToUser(L"PLVXTEMP", L"C:\\Temp"), 1);
        win::ui::setStrict(true);
        xl::registerServer();
        xl::registerInstallation(L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE");
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Kavrax.arx", false));
        setTemplate(1, templatePath());
        aced::output::clearCaptured();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RoomBookEnvironment);

}  // namespace

}  // namespace roombook
