/*
 * Builds, fills and files the data of a room's area sketch. Apart from the object version
 * everything sits in one member store, and a line or a text is spread over parallel arrays in
 * which equal indexes belong together. init() ties the store to its sketch through three callbacks
 * and has to run in each constructor before the store is used. A recalculation empties the arrays
 * first, then adds to them; each add reads the arrays out, changes them and writes them back. The
 * filing methods read in the order in which they write.
 */
#include "QuorvelSpaceSketch.h"

#include <cmath>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "rxclass.h"
#include "detail/ZubTolerance.h"

ACRX_DXF_DEFINE_MEMBERS(QuorvelSpaceSketch, AcDbEntity, 29, 6, 0, ARCH_SPACE_SKETCH, KavraxDBX)

namespace {

constexpr const wchar_t* kSubclass = L"ARCHCSPACESKETCH";

// One value for all sketches of all drawings, held in memory and filed with none of them.
double g_curScale = 1.0;

// Member-store callbacks: each acts only for this class.
AcDbDwgFiler* callUndoFiler(AcRxClass* ownerClass, AcDbObject* owner) {
    if (ownerClass != QuorvelSpaceSketch::desc() || owner == nullptr) return nullptr;
    return owner->undoFiler();
}
int callPerformUpdate(AcRxClass* ownerClass, AcDbObject* owner, int memberType, int index) {
    if (ownerClass != QuorvelSpaceSketch::desc() || owner == nullptr) return 0;
    return static_cast<QuorvelSpaceSketch*>(owner)->performUpdate(memberType, index);
}
void callAssertWriteEnabled(AcRxClass* ownerClass, AcDbObject* owner, int autoUndo, int recordModified) {
    if (ownerClass != QuorvelSpaceSketch::desc() || owner == nullptr) return;
    owner->assertWriteEnabled(autoUndo != 0, recordModified != 0);
}

// Reads one group that must carry `code`; else pushes it back and sets status 50.
bool expectGroup(AcDbDxfFiler* pFiler, int code, resbuf& rb) {
    rb = resbuf{};
    const Acad::ErrorStatus es = pFiler->readItem(&rb);
    if (es == Acad::eOk && rb.restype == code) return true;
    // Only a group that was really read goes back, so that the next reader meets it. A failed read
    // has nothing to return but ends in the same error status.
    if (es == Acad::eOk) pFiler->pushBackItem();
    pFiler->setError(Acad::eInvalidDxfCode, L"\nError: expected group code %d", code);
    return false;
}

// The index of the first point of `points` equal to `p`, or -1.
int firstEqual(const AcGePoint3dArray& points, const AcGePoint3d& p) {
    // isEqualTo() compares within the geometry library's default tolerance, so points that differ
    // by rounding noise count as the same; the lowest index wins.
    for (int i = 0; i < points.length(); ++i)
        if (points[i].isEqualTo(p)) return i;
    return -1;
}

}  // namespace

QuorvelSpaceSketch::QuorvelSpaceSketch() { init(); }

QuorvelSpaceSketch::QuorvelSpaceSketch(const AcDbObjectId& roomId) {
    init();
    m_member.setObjectIdMember(kIdRoom, roomId, 0);
}

// The base is built by its default constructor, so layer, colour and other entity properties of
// `other` do not come along, and the version is the current one whatever the other's was.
QuorvelSpaceSketch::QuorvelSpaceSketch(const QuorvelSpaceSketch& other) : AcDbEntity() {
    init();
    m_member = other.m_member;
}

QuorvelSpaceSketch::~QuorvelSpaceSketch() = default;

void QuorvelSpaceSketch::init() {
    m_version = kCurrentVersion;
    m_member.setCallUndoFiler(callUndoFiler);
    m_member.setCallPerformUpdate(callPerformUpdate);
    m_member.setCallAssertWriteEnabled(callAssertWriteEnabled);
    m_member.initStandardMember(QuorvelSpaceSketch::desc(), this, 1, 1, 0, 0, kIdCount, 0, 0, kIntArrayCount, 0, 0,
                                kPointArrayCount, kStringArrayCount);
}

int QuorvelSpaceSketch::performUpdate(int, int) { return 1; }

void QuorvelSpaceSketch::setCurScale(double scale) {
    if (std::abs(scale - g_curScale) < zub::detail::kTolerance) return;
    g_curScale = scale;
    AcDbObjectIdArray rooms, nodes;
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.getArrayOfAllObjects(L"ZUB_RAUM", rooms, nullptr);
    app.getArrayOfAllObjects(L"ZUB_HIER", nodes, nullptr);
    QuorvelSpacePrefs::appendIdRoomToUpdate(rooms, 0x408, nullptr);
    QuorvelSpacePrefs::appendIdRoomToUpdate(nodes, 0x8, nullptr);
}

double QuorvelSpaceSketch::getCurScale() { return g_curScale; }

void QuorvelSpaceSketch::deleteTransientSketch() {
    setIntArrayMember(kLineTypes, AcDbIntArray());
    for (ePoint3dArrayMember i : {kTextPositions, kLineStarts, kLineEnds, kLineOffsets})
        setPoint3dArrayMember(i, AcGePoint3dArray());
    setCStringArrayMember(kTextParts, CStringArray());
    setCStringArrayMember(kCalcStrings, CStringArray());
}

void QuorvelSpaceSketch::addLine(const AcGePoint3d& start, const AcGePoint3d& end, const int& type) {
    AcGePoint3dArray starts = getPoint3dArrayMember(kLineStarts);
    AcGePoint3dArray ends = getPoint3dArrayMember(kLineEnds);
    AcGePoint3dArray offsets = getPoint3dArrayMember(kLineOffsets);
    AcDbIntArray types = getIntArrayMember(kLineTypes);
    const auto same = [&](int i, const AcGePoint3d& otherEnd) {
        return i >= 0 && i < ends.length() && i < types.length() && ends[i].isEqualTo(otherEnd) && types[i] == type;
    };
    // Only the first line found with a matching start is compared.
    if (same(firstEqual(starts, start), end)) return;
    // Example: with (0,0)-(5,0) of type 1 stored, adding (5,0)-(0,0) of type 1 finds no start at
    // (5,0), then the start (0,0) at index 0 whose end is (5,0), and nothing is added. With type 2
    // it would be.
    if (same(firstEqual(starts, end), start)) return;
    // All four arrays take the entry at the same place, or an index would no longer describe one
    // line. Typed lines in front let label grips be counted by line index. Adding plain P1,
    // measured M1, plain P2, measured M2 leaves M2, M1, P1, P2.
    if (type != kPlain) {
        starts.insertAt(0, start);
        ends.insertAt(0, end);
        offsets.insertAt(0, AcGePoint3d::kOrigin);
        types.insertAt(0, type);
    } else {
        starts.append(start);
        ends.append(end);
        offsets.append(AcGePoint3d::kOrigin);
        types.append(type);
    }
    setPoint3dArrayMember(kLineStarts, starts);
    setPoint3dArrayMember(kLineEnds, ends);
    setPoint3dArrayMember(kLineOffsets, offsets);
    setIntArrayMember(kLineTypes, types);
}

void QuorvelSpaceSketch::addTextPart(const AcGePoint3d& position, const CString& text) {
    // Tested before either array is touched: a text and its position share one index, so both must
    // grow together or not at all.
    if (text.IsEmpty()) return;
    CStringArray texts;
    getCStringArrayMember(kTextParts, texts);
    texts.Add(text);
    AcGePoint3dArray positions = getPoint3dArrayMember(kTextPositions);
    positions.append(position);
    setCStringArrayMember(kTextParts, texts);
    setPoint3dArrayMember(kTextPositions, positions);
}

void QuorvelSpaceSketch::addCalcString(const CString& line) {
    if (line.IsEmpty()) return;
    CStringArray lines;
    getCStringArrayMember(kCalcStrings, lines);
    lines.Add(line);
    setCStringArrayMember(kCalcStrings, lines);
}

Adesk::Boolean QuorvelSpaceSketch::subWorldDraw(AcGiWorldDraw*) {
    assertReadEnabled();
    // kFalse tells AutoCAD that the picture depends on the viewport, which makes it call
    // subViewportDraw() for the viewports.
    return Adesk::kFalse;
}

// ---- filing --------------------------------------------------------------------------------------

Acad::ErrorStatus QuorvelSpaceSketch::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    // DWG data carries no group codes: version and store are recognised by their position alone,
    // so dwgInFields() must follow any change of order here.
    if ((es = pFiler->writeInt16(m_version)) != Acad::eOk) return es;
    return m_member.dwgOutStdMember(pFiler);
}

Acad::ErrorStatus QuorvelSpaceSketch::dwgInFields(AcDbDwgFiler* pFiler) {
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    if ((es = pFiler->readInt16(&m_version)) != Acad::eOk) return es;
    if ((es = m_member.dwgInStdMember(pFiler)) != Acad::eOk) return es;
    // Raised only after the store has been read. Data filed with 7 becomes 9 in memory and is
    // written as 9 next time; a higher number such as 10 is kept.
    if (m_version < kCurrentVersion) m_version = kCurrentVersion;
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceSketch::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if (pFiler->writeSubclassMarker(kSubclass) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeInt16(AcDb::kDxfInt16, m_version) != Acad::eOk) return pFiler->filerStatus();
    if (m_member.dxfOutStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    pFiler->writeObjectId(AcDb::kDxfSoftPointerId, objectId());
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpaceSketch::dxfInFields(AcDbDxfFiler* pFiler) {
    assertWriteEnabled();
    if (AcDbEntity::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (!pFiler->atSubclassData(kSubclass)) return pFiler->filerStatus();
    resbuf rb{};
    if (!expectGroup(pFiler, AcDb::kDxfInt16, rb)) return pFiler->filerStatus();
    m_version = rb.resval.rint;
    if (m_member.dxfInStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // The sketch's own id as filed: not used.
    expectGroup(pFiler, AcDb::kDxfSoftPointerId, rb);
    return pFiler->filerStatus();
}
