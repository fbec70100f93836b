/*
 * Holds free functions that keep no state between calls: arithmetic on values and arcs, text
 * splitting, file lookups, and access to drawing objects and user selections. Results mostly come
 * back through reference parameters, with a return value that tells whether they count. Database
 * objects are held in smart pointers, so an early return closes them; getOwnerOf is the exception
 * and passes an open record to its caller. Selection sets and resbuf chains have no such owner
 * here and are freed by hand before the function returns.
 */
#include "ZubSpacesUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AcDbAttribute.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbSequenceEnd.h"
#include "AcDbEntity.h"
#include "AcDbIdMapping.h"
#include "AcDbObjectPointer.h"
#include "AecDrawingSetup.h"
#include "MyTrans.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubAtof.h"
#include "ZubDbHelpers.h"
#include "acedinput.h"
#include "acedss.h"
#include "fileapi.h"
#include "libloaderapi.h"
#include "acedprint.h"
#include "adscodes.h"
#include "dxfcodes.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

// Lower limit for a rounding step, so that Runden does not divide by zero or by a negative step.
constexpr double kMinStep = 1e-8;
constexpr double kAngleTolerance = zub::detail::kTolerance;
constexpr double kPi = 3.14159265358979323846;

// Direction in the xy plane, from 0 up to a full turn. atan2 answers between -pi and pi, so a
// point straight below gives -pi/2 and becomes 3*pi/2; calcBogenWinkel counts on this range when
// an arc passes angle 0.
double angleOf(const AcGePoint3d& from, const AcGePoint3d& to) {
    double angle = std::atan2(to.y - from.y, to.x - from.x);
    if (angle < 0) angle += 2 * kPi;
    return angle;
}

// Display units per metre: 2.5 with code 24 is shown as 250. Metres fall under the default.
double lengthFactor(int unitCode) {
    switch (unitCode) {
        case 20: return 0.001;
        case 21: return 0.01;
        case 22: return 0.1;
        case 23: return 10.0;
        case 24: return 100.0;
        case 25: return 1000.0;
        case 30: return 100.0 / 2.54 / 12.0;  // feet per metre
        case 31: return 100.0 / 2.54;         // inches per metre
        default: return 1.0;
    }
}

}  // namespace

// Adding 0.5 before floor sends halves towards plus infinity for negative values too: with step 1,
// 2.5 becomes 3 and -2.5 becomes -2.
void Runden(double& value, double step) {
    const double s = step < kMinStep ? kMinStep : step;
    value = std::floor(value / s + 0.5) * s;
}

void RundenLaenge(double& length, double step) { Runden(length, step); }
void RundenFlaeche(double& area, double step) { Runden(area, step); }

namespace {

// The value times the display length factor to the power given; unchanged without a set-up.
double toDisplay(double value, int power, AcDbDatabase* pDb) {
    AcDbDatabase* db = pDb != nullptr ? pDb : ZUB_getPointerToCurrentDatabase();
    if (db == nullptr) return value;
    AecDbDrawingSetup* opened = nullptr;
    AcDbObjectPointer<AecDbDrawingSetup> setup;
    // acquire takes over the opened set-up, so the smart pointer closes it when the function
    // returns.
    if (aecOpenDrawingSetup(db, opened, AcDb::kForRead) != Acad::eOk || setup.acquire(opened) != Acad::eOk) return value;
    // The power turns the length factor into one for areas or volumes: with code 22 an area of 3
    // gives 3 * 0.1 * 0.1 = 0.03.
    return value * std::pow(lengthFactor(setup->lengthUnit()), power);
}

}  // namespace

double ZUB_ToCurLengthDisplay(double length, AcDbDatabase* pDb) { return toDisplay(length, 1, pDb); }
double ZUB_ToCurAreaDisplay(double area, AcDbDatabase* pDb) { return toDisplay(area, 2, pDb); }
double ZUB_ToCurVolumeDisplay(double volume, AcDbDatabase* pDb) { return toDisplay(volume, 3, pDb); }

// The format is built first: 2 decimals give "%.2lf". With keepZeros 0, 12.50 then prints as
// "12.5" and 12 as "12.", because only zeros are trimmed. The caller's value is not changed, since
// it comes in by value.
CString ZubPrintlf(double value, int decimals, int keepZeros) {
    Runden(value, std::pow(10.0, -decimals));
    CString format;
    format.Format(L"%%.%dlf", decimals);
    CString text;
    text.Format(format, value);
    if (keepZeros == 0 && decimals > 0 && text.Find(L'.') >= 0) text.TrimRight(L'0');
    return text;
}

// Sums the signed trapezoids between each edge and the x axis; z is ignored. The square (0,0),
// (0,1), (1,1), (1,0) adds up to 2, so the area is 1 and the positive sign means clockwise. Below
// 3 points the outputs stay untouched.
int calcGaussArea(const AcGePoint3dArray& points, double& area, int& clockwise) {
    const int n = points.length();
    if (n < 3) return 0;
    double sum = 0.0;
    for (int i = 0; i + 1 < n; ++i) sum += (points[i + 1].x - points[i].x) * (points[i + 1].y + points[i].y);
    // The closing edge from the last point to the first, so the caller need not repeat the first
    // point.
    sum += (points[0].x - points[n - 1].x) * (points[0].y + points[n - 1].y);
    area = std::fabs(sum) / 2.0;
    clockwise = sum > 0 ? 1 : 0;
    return 1;
}

// Swept angle between two directions given in the range 0 to 2*pi. From 3*pi/2 to pi/2 the arc
// passes 0, so d is 2*pi - 3*pi/2 + pi/2 = pi; clockwise gets the rest of the turn. Equal angles
// count as no arc, not as a full circle.
double calcBogenWinkel(double startAngle, double endAngle, int counterClockwise) {
    if (std::fabs(endAngle - startAngle) < kAngleTolerance) return 0.0;
    const double d = endAngle > startAngle ? endAngle - startAngle : 2 * kPi - startAngle + endAngle;
    return counterClockwise != 0 ? d : 2 * kPi - d;
}

// The bulge is the arc's height over half its chord, negative for clockwise. A counter-clockwise
// quarter circle of radius 1 has height 1 - 0.7071 = 0.2929 and half chord 0.7071, which gives
// 0.4142.
double calcBulgeOfArc(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& centre, int direction) {
    if (!ZUB_CHECK(start != end && start != centre && end != centre)) return 0.0;
    const double r = centre.distanceTo(start);
    const double c = start.distanceTo(end);
    const AcGePoint3d middle = start + (end - start) * 0.5;
    const double sign = direction != 0 ? -1.0 : 1.0;
    const double swept = calcBogenWinkel(angleOf(centre, start), angleOf(centre, end), direction == 0 ? 1 : 0);
    // A half circle has height equal to half the chord, so its bulge is exactly 1 or -1.
    if (std::fabs(swept - kPi) < kAngleTolerance) return sign;
    const double toMiddle = centre.distanceTo(middle);
    // Beyond a half circle the arc bends round the far side of the centre, so the distance to the
    // chord is added. The clockwise three-quarter arc between the same points has height 1.7071
    // and bulge -2.4142.
    const double sagitta = swept < kPi ? r - toMiddle : r + toMiddle;
    return sagitta / (c / 2.0) * sign;
}

void swapGe3dPts(AcGePoint3d& a, AcGePoint3d& b) { std::swap(a, b); }

int getStringArray(CStringArray& fields, const CString& text, wchar_t separator) {
    fields.RemoveAll();
    int start = 0;
    for (int at = text.Find(separator); at >= 0; at = text.Find(separator, start)) {
        fields.Add(text.Mid(start, at - start));
        start = at + 1;
    }
    // "a;;b" gives three fields, "a;b;" two and an empty text none.
    if (start < text.GetLength()) fields.Add(text.Mid(start));
    return static_cast<int>(fields.GetSize());
}

int ZUB_strArrayHas(const CString& text, const CStringArray& array, int& index, int ignoreCase) {
    for (index = 0; index < array.GetSize(); ++index) {
        const bool equal = ignoreCase != 0 ? text.CompareNoCase(array[index]) == 0 : text == array[index];
        if (equal) return 1;
    }
    return 0;
}

void ZUB_SplitStringIntoPrefixAndDouble(const CString& text, CString& prefix, double& value) {
    prefix.Empty();
    value = 0.0;
    if (text.IsEmpty()) return;
    int tailStart = -1;
    // Searches from the end, so the last separator decides, and everything after it is the number
    // text even if it holds no digit.
    for (int i = text.GetLength() - 1; i >= 0 && tailStart < 0; --i)
        if (std::wcschr(L"=:;<([{/ \\@", text[i]) != nullptr) tailStart = i + 1;
    // Without a separator the trailing digits, points and commas form the number. A minus sign is
    // not among them: "A-5" splits into "A-" and "5".
    if (tailStart < 0) {
        tailStart = text.GetLength();
        while (tailStart > 0 && std::wcschr(L"0123456789.,", text[tailStart - 1]) != nullptr) --tailStart;
    }
    prefix = text.Left(tailStart);
    value = ZUB_atof(text.Mid(tailStart));
}

int ZUB_getDirNameFromApp(CString& directory, HMODULE module) {
    // A null handle would make GetModuleFileNameW answer with the path of the running program.
    if (module == nullptr) return 0;
    wchar_t path[520] = {};
    const DWORD length = GetModuleFileNameW(module, path, 520);
    if (length == 0) return 0;
    CString file(path);
    const int cut = file.ReverseFind(L'\\');
    // Set before the file is checked, so the folder can be filled in although the result is 0.
    directory = cut >= 0 ? file.Left(cut) : CString();
    return GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int ZUB_GetLongFileNameFrom(const CString& pattern, CString& folder, CString& name) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int result = 0;
    do {
        // continue goes on to the FindNextFileW condition, so folders are passed over without
        // ending the search.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        const int cut = pattern.ReverseFind(L'\\');
        // The find data holds a bare file name, so the folder has to be cut from the pattern.
        folder = cut >= 0 ? pattern.Left(cut + 1) : CString();
        name = found.cFileName;
        result = 1;
        break;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return result;
}

CString ZUB_GetcStrHandle(const AcDbObject* obj) {
    if (obj == nullptr) return L"NULL_HANDLE";
    AcDbHandle handle;
    obj->getAcDbHandle(handle);
    ACHAR buffer[32] = {};
    handle.getIntoAsciiBuffer(buffer);
    return CString(buffer);
}

CString ZUB_GetcStrHandle(const AcDbObjectId& id) {
    if (id.isNull()) return L"NULL_HANDLE";
    // The last argument admits erased objects, so their handle can still be read.
    const AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead, true);
    return obj.openStatus() == Acad::eOk ? ZUB_GetcStrHandle(obj.object()) : CString(L"NULL_HANDLE");
}

AcDbBlockTableRecord* getOwnerOf(const AcDbObject* obj, AcDb::OpenMode mode, int& isModelSpace) {
    isModelSpace = obj == nullptr ? 1 : 0;
    if (obj == nullptr) return nullptr;
    AcDbObjectPointer<AcDbObject> owner(obj->ownerId(), mode);
    if (!ZUB_CHECK(owner.openStatus() == Acad::eOk)) return nullptr;
    // The type is checked while the smart pointer still owns the object; after release nothing
    // here would close it on a failure.
    if (!ZUB_CHECK(AcDbBlockTableRecord::cast(owner) != nullptr)) return nullptr;
    // The owner goes to the caller open.
    AcDbObject* opened = nullptr;
    owner.release(opened);
    auto* record = AcDbBlockTableRecord::cast(opened);
    const ACHAR* name = nullptr;
    record->getName(name);
    isModelSpace = name != nullptr && ::wcscasecmp(name, L"*Model_Space") == 0 ? 1 : 0;
    return record;
}

// Unlike getOwnerOf, this closes the record itself and answers 0 for a null object.
int ZUB_IsInModelSpace(const AcDbObject* obj, int& isModelSpace) {
    isModelSpace = 0;
    if (obj == nullptr || obj->ownerId().isNull()) return 0;
    const AcDbObjectPointer<AcDbBlockTableRecord> record(obj->ownerId(), AcDb::kForRead);
    if (record.openStatus() != Acad::eOk) return 0;
    const ACHAR* name = nullptr;
    record->getName(name);
    isModelSpace = name != nullptr && ::wcscasecmp(name, L"*Model_Space") == 0 ? 1 : 0;
    return 1;
}

int ZUB_getLayerFromEntity(const AcDbObjectId& id, CString& layerName) {
    if (id.isNull()) return 0;
    const AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk) return 0;
    ACHAR* name = entity->layer();  // a copy of the caller's
    const int found = name != nullptr ? 1 : 0;
    if (found) layerName = name;
    std::free(name);
    return found;
}

int ZUB_IsKindOf(const AcDbObjectId& id, AcRxClass* cls) {
    if (cls == nullptr) return 0;
    const AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead, true);
    return obj.openStatus() == Acad::eOk && obj->isKindOf(cls) ? 1 : 0;
}

// The fallback is set first and replaced only if the map knows the id: null when dropUnmapped is
// set, otherwise the id itself. The parameters id and translated must be different variables,
// since translated is written before id is read.
int translateId(const AcDbObjectId& id, AcDbObjectId& translated, AcDbIdMapping& idMap, int primary,
                int dropUnmapped) {
    translated = dropUnmapped != 0 ? AcDbObjectId::kNull : id;
    AcDbIdPair pair(id, AcDbObjectId::kNull, true, primary != 0, true);
    if (!id.isNull() && idMap.compute(pair)) translated = pair.value();
    return 1;
}

// With A, B, C and no mapping for B, dropUnmapped gives A', C'; without it the result is A', B, C'
// and positions still match ids. With dropUnmapped, ids and translated must not be the same array,
// as it would be emptied before the loop.
int translateIdArray(const AcDbObjectIdArray& ids, AcDbObjectIdArray& translated, AcDbIdMapping& idMap, int primary,
                     int dropUnmapped) {
    if (dropUnmapped != 0) translated.setLogicalLength(0);
    else translated = ids;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectId one;
        translateId(ids[i], one, idMap, primary, dropUnmapped);
        if (dropUnmapped == 0) translated[i] = one;
        else if (!one.isNull()) translated.append(one);
    }
    return 1;
}

int setWidthFactorForAllAttributes(AcDbBlockReference* reference, double widthFactor) {
    if (reference == nullptr || widthFactor == 0.0) return 0;
    std::unique_ptr<AcDbObjectIterator> it(reference->attributeIterator());
    if (!ZUB_CHECK(it != nullptr)) return 0;
    for (it->start(); !it->done(); it->step()) {
        AcDbObjectPointer<AcDbAttribute> attribute(it->objectId(), AcDb::kForRead);
        if (!ZUB_CHECK(attribute.openStatus() == Acad::eOk)) continue;
        // Declared after the attribute, so it is destroyed first, while the attribute is still
        // open.
        ZUB_CUpgradeOpenEntity upgrade(attribute);
        if (upgrade.isWriteEnabled()) attribute->setWidthFactor(widthFactor);
    }
    return 1;
}

// The found ids are added behind those already in the array, so the returned length counts the
// earlier entries too.
int ZUB_SelectEntitiesByDxfName(AcDbObjectIdArray& ids, const CString& dxfName) {
    if (dxfName.IsEmpty()) return 0;
    ads_name set = {0, 0};
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return 0;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name name = {0, 0};
        AcDbObjectId id;
        if (acedSSName(set, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
        const AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead);
        if (obj.openStatus() == Acad::eOk && dxfName.CompareNoCase(obj->isA()->dxfName()) == 0) ids.append(id);
    }
    acedSSFree(set);
    return ids.length();
}

int GetViewportScale(double& scale, int code) {
    resbuf* filter = acutBuildList(2, L"MANSFEN-BLOCK", 0);
    ads_name set = {0, 0};
    const int selected = acedSSGet(L"X", nullptr, nullptr, filter, set);
    // "X" searches the whole drawing by the filter without asking the user; group code 2 in the
    // filter is the block name.
    acutRelRb(filter);
    if (selected != RTNORM) return 0;
    ads_name first = {0, 0};
    AcDbObjectId id;
    const bool found = acedSSName(set, 0, first) == RTNORM && acdbGetObjectId(id, first) == Acad::eOk;
    acedSSFree(set);
    if (!found) return 0;
    resbuf* data = nullptr;
    {
        // The object is open only while its data is fetched; the chain is walked afterwards and
        // released at the end.
        const AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead);
        if (obj.openStatus() != Acad::eOk) return 0;
        data = obj->xData(L"PLAVEX-ARCH");
    }
    int result = 0;
    bool marked = false;
    for (const resbuf* item = data; item != nullptr && result == 0; item = item->rbnext) {
        // The integer item equal to code arms the search, and the next real item is the scale. For
        // 1070=1, 1040=100, 1070=2, 1040=50 and code 2, the 100 is passed over and 50 is returned.
        if (item->restype == 1070 && item->resval.rint == code) marked = true;
        else if (marked && item->restype == 1040) {
            scale = item->resval.rreal;
            result = 1;
        }
    }
    acutRelRb(data);
    return result;
}

// Extended data needs its application name registered in the drawing, which initSpacesDwg does for
// "KAV_RIN".
void addXdataForQuery(AcDbEntity* entity) {
    if (entity == nullptr || !entity->isWriteEnabled()) return;
    resbuf* data = acutBuildList(AcDb::kDxfRegAppName, L"KAV_RIN", AcDb::kDxfXdAsciiString, L"Query", 0);
    entity->setXData(data);
    acutRelRb(data);
}

int ZUB_PickPoint(AcGePoint3d& point, const CString& prompt) {
    acutPrintf(L"\n");
    ads_point picked = {0, 0, 0};
    if (acedGetPoint(nullptr, prompt, picked) != RTNORM) return 0;
    // acedGetPoint answers in the user coordinate system. The caller's point is set only after the
    // conversion succeeds.
    if (trans_UCS_WCS(picked) != RTNORM) return 0;
    point.set(picked[0], picked[1], picked[2]);
    return 1;
}
