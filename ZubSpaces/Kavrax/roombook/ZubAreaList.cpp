// The area list of a drawing: the floor-area tree of its area groups, one record per group.
#include "ZubAreaList.h"

#include "AecDrawingSetup.h"
#include "CStdioFile.h"
#include "ZUB_CAecAreaGroup.h"

namespace {

constexpr const wchar_t* kGrossFloorArea = L"Gross Floor Area";

// The root whose tree is listed: the only root, else the first valid one named as the gross floor
// area; null when there is none.
AcDbObjectId chooseRoot(const AcDbObjectIdArray& roots) {
    if (roots.length() == 1) return roots[0];
    for (int i = 0; i < roots.length(); ++i) {
        const ZUB_CAecAreaGroup group(roots[i], 0);
        if (group.getbInitIsOk() && group.getName().CompareNoCase(kGrossFloorArea) == 0) return roots[i];
    }
    return AcDbObjectId::kNull;
}

// Writes the group's record; false when the group cannot be opened or its area read.
bool writeGroup(CStdioFile& file, const AcDbObjectId& id, double factor) {
    const ZUB_CAecAreaGroup group(id, 0);
    double area = 0.0;
    if (!group.getbInitIsOk() || !group.getArea(area, 0, nullptr)) return false;
    file.WriteString(areaListRecord(group.getName(), area * factor));
    return true;
}

}  // namespace

void getAreaUnitFactor(AcDbDatabase* pDb, double& factor) {
    factor = 1.0;
    AecDbDrawingSetup* setup = nullptr;
    if (pDb == nullptr || aecOpenDrawingSetup(pDb, setup, AcDb::kForRead) != Acad::eOk || setup == nullptr) return;
    const int unit = setup->lengthUnit();
    setup->close();
    if (unit == 24) factor = 0.0001;  // centimetres
    else if (unit == 25) factor = 0.000001;  // millimetres
}

CString areaListFileName(const CString& drawingName) {
    const int dot = drawingName.ReverseFind(L'.');
    if (dot < 0) return CString();
    return drawingName.Left(dot) + L"_Area.csv";
}

CString areaListRecord(const CString& name, double area) {
    // A quote inside the name would end the quoted field early: it is doubled, as CSV readers
    // expect.
    CString quoted = name;
    quoted.Replace(L"\"", L"\"\"");
    CString record;
    record.Format(L"\"%s\";%.2lf\n", quoted.GetString(), area);
    return record;
}

void writeAreaList(CStdioFile& file, const AcDbObjectIdArray& roots, double factor) {
    const AcDbObjectId root = chooseRoot(roots);
    if (root.isNull()) return;
    const ZUB_CAecAreaGroup group(root, 0);
    if (!group.getbInitIsOk()) return;
    double area = 0.0;
    if (group.getArea(area, 0, nullptr)) file.WriteString(areaListRecord(group.getName(), area * factor));
    AcDbObjectIdArray children;
    group.getAllChilds(children, 1, 1);
    for (int i = 0; i < children.length(); ++i)
        if (!writeGroup(file, children[i], factor)) return;  // an incomplete list lacks its "EOF"
    file.WriteString(L"EOF\n");
}
