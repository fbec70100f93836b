/*
 * Keeps a node of the room hierarchy: its list of children, its boundary and deduction polylines,
 * its designation, and copies of the values of children known only by their number in the external
 * database. A child is tied in twice, by its own parent link and by the node's list, and the
 * membership methods change both in a fixed order. Changed members are turned into update reasons
 * by performUpdate, which queues the node instead of redrawing it at once. Filing writes the base,
 * the version and the node's own members in that order; reading must follow it, and nodes read
 * from a file are then raised to the current version. The values of the grip edit are shared by
 * all nodes of the process.
 */
#include "QuorvelSpaceGroup.h"

#include <cmath>

#include "AcDbAuditInfo.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectPointer.h"
#include "CHierarchiebez_Common.h"
#include "PDB_Error.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubArrayFiler.h"
#include "ZubDbHelpers.h"
#include "ZubRoomStoreCallbacks.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "ZubUpdateReasons.h"
#include "rxclass.h"
#include "detail/ZubCheck.h"

// Drawings and DXF files refer to the class by the names given here, so they have to stay for
// existing files to load.
ACRX_DXF_DEFINE_MEMBERS(QuorvelSpaceGroup, QuorvelSpaceBase, 29, 6, 0, ARCH_SPACEGROUP, KavraxDBX)

namespace {

using zubreason::kArea;
using zubreason::kAttributes;
using zubreason::kGraphics;

// dxfOutFields writes this marker and dxfInFields stops reading when it does not find it, so the
// text belongs to the file format.
constexpr const wchar_t* kSubclass = L"ARCHCSPACEGROUP";
constexpr int kStampVariants = 3;

// The grip edit and the next node's stamp place: one set per process.
struct ClassWide {
    AcGePoint3d positionForHier;
    AcDbObjectId idToAppend;
    AcGePoint3d posToAppend;
    double radiusToAppend = 0.0;
    // Starts at -1, which is no index of a child: removeAtIndex ignores it.
    int indexToRemove = -1;
    int needPointUpdate = 1;
};
// Made on first use and alive until the process ends. There is one set for all open drawings, so a
// value set for one node is seen by every other until it is overwritten.
ClassWide& classWide() {
    static ClassWide values;
    return values;
}

// The origin stands for a place not set yet: getPositionOfMdbParentSymbAtIndex answers 0 for it.
AcGePoint3dArray threeOrigins() {
    AcGePoint3dArray points;
    for (int i = 0; i < kStampVariants; ++i) points.append(AcGePoint3d::kOrigin);
    return points;
}

// The designation entry `id` opened in `mode`; nothing (unreported) for a null id or an object
// that is no hierarchy designation.
AcDbObjectPointer<ArchCHierarchiebezeichnung> openedDesignation(const AcDbObjectId& id, AcDb::OpenMode mode) {
    // For a null id the holder stays empty and its openStatus is not eOk, so callers need only
    // that one test.
    AcDbObjectPointer<ArchCHierarchiebezeichnung> entry;
    if (!id.isNull()) entry.open(id, mode);
    return entry;
}

}  // namespace

// ---- construction --------------------------------------------------------------------------------

QuorvelSpaceGroup::QuorvelSpaceGroup() { initGroup(); }

// initGroup has to run first: its default values would otherwise overwrite the copied ones. A null
// `other` gives a node with the defaults.
QuorvelSpaceGroup::QuorvelSpaceGroup(const QuorvelSpaceGroup* other) : QuorvelSpaceBase(other) {
    initGroup();
    if (other == nullptr) return;
    m_group = other->m_group;
    m_endPoints = other->m_endPoints;
    m_childCentres = other->m_childCentres;
    m_startPoints = other->m_startPoints;
    m_transientOwnId = other->m_transientOwnId;
}

// The base's values are copied one by one here as well, so a member added to either class and
// meant to be assigned needs its own line.
QuorvelSpaceGroup& QuorvelSpaceGroup::operator=(const QuorvelSpaceGroup& other) {
    if (this == &other) return *this;
    m_member = other.m_member;
    m_stampRadius = other.m_stampRadius;
    m_stampCentre = other.m_stampCentre;
    m_version = other.m_version;
    m_group = other.m_group;
    m_endPoints = other.m_endPoints;
    m_childCentres = other.m_childCentres;
    m_startPoints = other.m_startPoints;
    m_transientOwnId = other.m_transientOwnId;
    // The reactor stays each node's own: it is attached to this node's polylines only.
    return *this;
}

void QuorvelSpaceGroup::initGroup() {
    m_version = kCurrentVersion;
    zubroomstore::bind<QuorvelSpaceGroup>(m_group);
    m_group.initStandardMember(QuorvelSpaceGroup::desc(), this, 1, 1, kIntCount, 0, 0, kPointCount, 0, kIntArrayCount,
                               kDoubleArrayCount, 0, kPoint3dArrayCount, 0);
    m_group.setIntMember(kSymbolPlaced, 0, 0);
    m_group.setPoint3dMember(kPtPosition, AcGePoint3d::kOrigin, 0);
    // Gives a new node the same three unset places that updateToCurrentVersion gives a node older
    // than version 8.
    m_group.setPoint3dArrayMember(kMdbParentPositions, threeOrigins(), 0);
}

// Translates the kind of a changed member into update reasons. kNumberInfo asks for new graphics
// only, while another integer array such as kChildOfDbNumbers also asks for the area. Kinds not
// listed queue nothing.
int QuorvelSpaceGroup::performUpdate(ZUB_CStdMember::eMemberType memberType, int index) {
    const AcDbObjectId self = objectId();
    // A node without an id is not in a database yet and cannot be queued; that is no failure.
    if (self.isNull()) return 1;
    int reasons = 0;
    switch (memberType) {
        case ZUB_CStdMember::kIntArrayMember:
            reasons = index == kNumberInfo ? kGraphics : kGraphics | kArea;
            break;
        case ZUB_CStdMember::kDoubleArrayMember:
            reasons = kAttributes;
            break;
        case ZUB_CStdMember::kPoint3dArrayMember:
            reasons = kGraphics;
            break;
        default:
            break;
    }
    if (reasons != 0) QuorvelSpacePrefs::appendIdRoomToUpdate(self, reasons, drawing());
    return 1;
}

// ---- own members -----------------------------------------------------------------------------------

int QuorvelSpaceGroup::getNumberInfo(int i) const {
    const AcDbIntArray info = getArrayNumberInfo();
    return i >= 0 && i < info.length() ? info[i] : 0;
}

void QuorvelSpaceGroup::setNumberInfo(int i, int value) {
    // The array is a copy, so it has to be handed back after the change. An index out of range or
    // an equal value ends the call before that.
    AcDbIntArray info = getArrayNumberInfo();
    if (i < 0 || i >= info.length() || info[i] == value) return;
    info[i] = value;
    setArrayNumberInfo(info);
}

// Answers 1 and writes `point` only for a place that was set. For an index out of range or a place
// at the origin it answers 0 and `point` keeps its value.
int QuorvelSpaceGroup::getPositionOfMdbParentSymbAtIndex(int i, AcGePoint3d& point) const {
    const AcGePoint3dArray points = m_group.getPoint3dArrayMember(kMdbParentPositions);
    if (i < 0 || i >= points.length() || points[i].isEqualTo(AcGePoint3d::kOrigin)) return 0;
    point = points[i];
    return 1;
}

int QuorvelSpaceGroup::setPositionOfMdbParentSymbAtIndex(int i, const AcGePoint3d& point) {
    AcGePoint3dArray points = m_group.getPoint3dArrayMember(kMdbParentPositions);
    if (i < 0 || i >= points.length()) return 0;
    // Comes after the range check, so a wrong index does not mark the node as modified.
    assertWriteEnabled();
    points[i] = point;
    m_group.setPoint3dArrayMember(kMdbParentPositions, points, 1);
    return 1;
}

// kIdsSpaces holds the boundary polyline at index 0 and the deduction polylines behind it. This
// and the next three methods rely on that order.
AcDbObjectId QuorvelSpaceGroup::getIdPolyline() const {
    const AcDbObjectIdArray ids = getObjectIdArrayMember(kIdsSpaces);
    return ids.isEmpty() ? AcDbObjectId::kNull : ids[0];
}

// Replaces the first entry only, so the deductions behind it are kept; an empty list receives its
// boundary this way.
void QuorvelSpaceGroup::setIdPolyline(const AcDbObjectId& id) {
    AcDbObjectIdArray ids = getObjectIdArrayMember(kIdsSpaces);
    if (ids.isEmpty()) ids.append(id);
    else ids[0] = id;
    setObjectIdArrayMember(kIdsSpaces, ids);
}

AcDbObjectIdArray QuorvelSpaceGroup::getIdArrayAbzugPolylinien() const {
    const AcDbObjectIdArray ids = getObjectIdArrayMember(kIdsSpaces);
    AcDbObjectIdArray deductions;
    for (int i = 1; i < ids.length(); ++i) deductions.append(ids[i]);
    return deductions;
}

void QuorvelSpaceGroup::setIdArrayAbzugPolylinien(const AcDbObjectIdArray& deductions) {
    const AcDbObjectId boundary = getIdPolyline();
    // Without a boundary the deductions are not stored, because the first of them would take index
    // 0 and be read as the boundary.
    if (getObjectIdArrayMember(kIdsSpaces).isEmpty()) return;
    AcDbObjectIdArray ids;
    // The old deductions are replaced as a whole: from boundary A with B and C, setting D leaves A
    // and D.
    ids.append(boundary);
    ids.append(deductions);
    setObjectIdArrayMember(kIdsSpaces, ids);
}

// ---- class-wide values -----------------------------------------------------------------------------

void QuorvelSpaceGroup::setPositionForHier(const AcGePoint3d& point) { classWide().positionForHier = point; }
AcGePoint3d QuorvelSpaceGroup::getPositionForHier() { return classWide().positionForHier; }
AcDbObjectId QuorvelSpaceGroup::getIdToAppend() { return classWide().idToAppend; }
void QuorvelSpaceGroup::setIdToAppend(const AcDbObjectId& id) { classWide().idToAppend = id; }
AcGePoint3d QuorvelSpaceGroup::getPosToAppend() { return classWide().posToAppend; }
void QuorvelSpaceGroup::setPosToAppend(const AcGePoint3d& point) { classWide().posToAppend = point; }
double QuorvelSpaceGroup::getdRadiusToAppend() { return classWide().radiusToAppend; }
void QuorvelSpaceGroup::setdRadiusToAppend(double radius) { classWide().radiusToAppend = radius; }
int QuorvelSpaceGroup::getiIndexToRemove() { return classWide().indexToRemove; }
void QuorvelSpaceGroup::setiIndexToRemove(int index) { classWide().indexToRemove = index; }
int QuorvelSpaceGroup::getbNeedPointUpdate() { return classWide().needPointUpdate; }
void QuorvelSpaceGroup::setbNeedPointUpdate(int flag) { classWide().needPointUpdate = flag; }

// Remembers a single candidate; a second call replaces the first. No list of children is changed
// here.
void QuorvelSpaceGroup::append(const AcDbObjectId& id, const AcGePoint3d& position, double radius) {
    classWide().idToAppend = id;
    classWide().posToAppend = position;
    classWide().radiusToAppend = radius;
}

// Only the id is cleared, and both arguments are ignored. Position and radius keep their last
// values, so they mean something only while the id is not null.
void QuorvelSpaceGroup::remove(const AcDbObjectId&, const AcGePoint3d&) { classWide().idToAppend = AcDbObjectId::kNull; }

// ---- membership ------------------------------------------------------------------------------------

int QuorvelSpaceGroup::HinzuObjekte(const AcDbObjectId& id) {
    assertWriteEnabled();
    if (id == objectId()) return 1;
    AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    // The node itself and a child already listed count as success without any change, so adding
    // twice does no harm. A null id answers 0.
    if (children.contains(id)) return 1;
    if (id.isNull()) return 0;
    // An ancestor as child would close a cycle that no walk over the tree leaves again.
    int ancestor = 0;
    checkRecursiveHierarchie(id, ancestor);
    if (ancestor != 0) return 0;
    // The child's link to this node is set before the child is listed. If that fails the list
    // stays as it was, so no child is listed here without having accepted its parent.
    const int result = whileReadable([&] { return setzeAlsParent(id); });
    if (result == 1) {
        children.append(id);
        setObjectIdArrayMember(kIdsChildren, children);
    }
    return result;
}

int QuorvelSpaceGroup::HinzuObjekte(const AcDbObjectIdArray& ids) {
    assertWriteEnabled();
    // An id that is refused is skipped and the rest are still added; the answer is 1 either way.
    for (int i = 0; i < ids.length(); ++i) HinzuObjekte(ids[i]);
    return 1;
}

int QuorvelSpaceGroup::EntferneObjekte(const AcDbObjectId& id) {
    assertWriteEnabled();
    AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    int at = -1;
    // A null id or one that is not in the list is already absent and counts as success.
    if (id.isNull() || !children.find(id, at)) return 1;
    // The child's parent link is released before the list entry goes. LoescheObjekt sets the link
    // again afterwards, because an erased child has to remember its parent.
    whileReadable([&] { return setzeAlsParentVerloren(id); });
    children.removeAt(at);
    setObjectIdArrayMember(kIdsChildren, children);
    return 1;
}

// Changes the list only, without touching the child's parent link. It serves LoescheObjekt when an
// unerased child returns: that child has kept its link, so HinzuObjekte has nothing left to set.
int QuorvelSpaceGroup::appendLinkedChild(const AcDbObjectId& id) {
    assertWriteEnabled();
    AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    if (id.isNull() || id == objectId() || children.contains(id)) return 1;
    children.append(id);
    setObjectIdArrayMember(kIdsChildren, children);
    return 1;
}

int QuorvelSpaceGroup::EntferneObjekte(const AcDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i) EntferneObjekte(ids[i]);
    return 1;
}

void QuorvelSpaceGroup::removeAtIndex(int index) {
    // The index is resolved to an id first, and the removal by id then releases the parent link
    // too. An index out of range does nothing.
    const AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    if (index >= 0 && index < children.length()) EntferneObjekte(children[index]);
}

int QuorvelSpaceGroup::selectChildrenAllPossible(const CString& key) {
    AcDbObjectIdArray singles;
    getArrayOfSingles(key, singles, drawing());
    ZUB_CUpgradeOpenEntity upgrade(this);
    if (!upgrade.isWriteEnabled()) return 0;
    const int result = HinzuObjekte(singles);
    // Goes back to read only if this call did the upgrade, so a node its caller had opened for
    // write stays that way.
    if (upgrade.didUpgrade()) downgradeOpen();
    return result;
}

int QuorvelSpaceGroup::FindById(const AcDbObjectId& id, AcDbObjectId& nodeId, int kind, AcDbDatabase* pDb) {
    AcDbObjectIdArray nodes;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_HIER", nodes, pDb);
    return CZubAecSpacesApp::FindByIdInArray(nodes, id, nodeId, kind);
}

// `flag` becomes 1 when `id` is this node or one of its ancestors. The return value is something
// else: 0 means that a parent could not be opened and the walk ended early. With A above B above
// C, asking C about A passes B, finds A and sets the flag.
int QuorvelSpaceGroup::checkRecursiveHierarchie(const AcDbObjectId& id, int& flag) const {
    flag = 0;
    if (id == objectId()) {
        flag = 1;
        return 1;
    }
    // Up the parents; a drawing from elsewhere may hold a cycle, so each node is met once.
    AcDbObjectIdArray met;
    // The node's own id is entered as well, so a cycle that leads back here ends the walk.
    met.append(objectId());
    AcDbObjectId parent = getObjectIdMember(kIdParent);
    while (!parent.isNull() && !met.contains(parent)) {
        if (parent == id) {
            flag = 1;
            return 1;
        }
        met.append(parent);
        AcDbObjectPointer<QuorvelSpaceGroup> node(parent, AcDb::kForRead);
        if (node.openStatus() != Acad::eOk) return 0;
        parent = node->getObjectIdMember(kIdParent);
    }
    return 1;
}

// Appends to `ids` without clearing it. Ids already in it count as met and are not walked again,
// so a caller wanting the whole subtree starts with an empty array.
int QuorvelSpaceGroup::getAllDependentChilds(AcDbObjectIdArray& ids) const {
    const AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    AcDbObjectIdArray added;
    for (int i = 0; i < children.length(); ++i) {
        if (children[i].isNull() || ids.contains(children[i])) continue;
        ids.append(children[i]);
        added.append(children[i]);
    }
    // Only children met here for the first time are walked: a cycle ends.
    for (int i = 0; i < added.length(); ++i) {
        AcDbObjectPointer<QuorvelSpaceGroup> node(added[i], AcDb::kForRead);
        // A room is no QuorvelSpaceGroup and does not open as one, so it stays in the list as a
        // leaf.
        if (node.openStatus() != Acad::eOk) continue;
        node->getAllDependentChilds(ids);
    }
    return 1;
}

void QuorvelSpaceGroup::RaumbuchnummerChanged() {
    AcDbObjectIdArray below;
    // The number of a node also affects the nodes and rooms below it, so all of them are queued
    // for their attributes. The node itself is not in this list.
    getAllDependentChilds(below);
    QuorvelSpacePrefs::appendIdRoomToUpdate(below, kAttributes, drawing());
}

// ---- children in the external database ---------------------------------------------------------------

int QuorvelSpaceGroup::indexOfChildOfDB(unsigned int number) const {
    // The numbers are stored as int but are unsigned outside. Both directions cast, so a number
    // above the int range is found again too.
    const AcDbIntArray numbers = getChildOfDBNumbers();
    for (int i = 0; i < numbers.length(); ++i)
        if (static_cast<unsigned int>(numbers[i]) == number) return i;
    return -1;
}

// The five arrays run in parallel: index i means the same child in each. They are therefore
// written together, and an entry added or removed in one has to be added or removed in all.
void QuorvelSpaceGroup::setChildrenOfDB(const AcDbIntArray& numbers, const AcGeDoubleArray& areas,
                                        const AcGeDoubleArray& perimeters, const AcGeDoubleArray& volumes,
                                        const AcGePoint3dArray& positions) {
    m_group.setIntArrayMember(kChildOfDbNumbers, numbers, 1);
    m_group.setDoubleArrayMember(kChildOfDbArea, areas, 1);
    m_group.setDoubleArrayMember(kChildOfDbPerimeter, perimeters, 1);
    m_group.setDoubleArrayMember(kChildOfDbVolume, volumes, 1);
    m_group.setPoint3dArrayMember(kChildOfDbPositions, positions, 1);
}

int QuorvelSpaceGroup::HinzuChildOfDB(unsigned int number, double netArea, double perimeter, double volume) {
    // A number already listed answers 0 and keeps its values; setValuesOfChildOfDB is the way to
    // change them.
    if (indexOfChildOfDB(number) >= 0) return 0;
    AcDbIntArray numbers = getChildOfDBNumbers();
    AcGeDoubleArray areas = m_group.getDoubleArrayMember(kChildOfDbArea);
    AcGeDoubleArray perimeters = m_group.getDoubleArrayMember(kChildOfDbPerimeter);
    AcGeDoubleArray volumes = m_group.getDoubleArrayMember(kChildOfDbVolume);
    AcGePoint3dArray positions = getPtArrayChildOfDB();
    // Eight places at 45° steps on a circle of 3.5 stamp radii; later children repeat them.
    AcGePoint3d centre;
    double radius = 0.0;
    getCenterAndRadius(centre, radius);
    // atan(1) is 45°. With the centre at the origin and radius 2, the first child lies at (7, 0)
    // and the third, at 90°, at (0, 7). The ninth has 8 % 8 = 0 and lies at (7, 0) again. A radius
    // of 0 puts them all on the centre.
    const double angle = static_cast<double>(numbers.length() % 8) * std::atan(1.0);
    const AcGePoint3d position(centre.x + 3.5 * radius * std::cos(angle), centre.y + 3.5 * radius * std::sin(angle),
                               centre.z);
    numbers.append(static_cast<int>(number));
    areas.append(netArea);
    perimeters.append(perimeter);
    volumes.append(volume);
    positions.append(position);
    setChildrenOfDB(numbers, areas, perimeters, volumes, positions);
    return 1;
}

int QuorvelSpaceGroup::EntferneChildOfDB(unsigned int number) {
    const int at = indexOfChildOfDB(number);
    if (at < 0) return 0;
    AcDbIntArray numbers = getChildOfDBNumbers();
    AcGeDoubleArray areas = m_group.getDoubleArrayMember(kChildOfDbArea);
    AcGeDoubleArray perimeters = m_group.getDoubleArrayMember(kChildOfDbPerimeter);
    AcGeDoubleArray volumes = m_group.getDoubleArrayMember(kChildOfDbVolume);
    AcGePoint3dArray positions = getPtArrayChildOfDB();
    numbers.removeAt(at);
    // The lists of a damaged drawing may be shorter than the numbers.
    if (at < areas.length()) areas.removeAt(at);
    if (at < perimeters.length()) perimeters.removeAt(at);
    if (at < volumes.length()) volumes.removeAt(at);
    if (at < positions.length()) positions.removeAt(at);
    setChildrenOfDB(numbers, areas, perimeters, volumes, positions);
    return 1;
}

int QuorvelSpaceGroup::setValuesOfChildOfDB(unsigned int number, double netArea, double perimeter, double volume) {
    const int at = indexOfChildOfDB(number);
    if (at < 0) return 0;
    // Replaces one value and leaves the child's number and place alone. A list too short to have
    // this index is skipped rather than extended.
    const auto replace = [&](eDoubleArrayMember member, double value) {
        AcGeDoubleArray values = m_group.getDoubleArrayMember(member);
        if (at >= values.length()) return;
        values[at] = value;
        m_group.setDoubleArrayMember(member, values, 1);
    };
    replace(kChildOfDbArea, netArea);
    replace(kChildOfDbPerimeter, perimeter);
    replace(kChildOfDbVolume, volume);
    return 1;
}

// ---- the base's operations --------------------------------------------------------------------------

int QuorvelSpaceGroup::addToPrefsArray(AcDbDatabase* pDb) { return ZubRegisterInPrefs(objectId(), true, true, pDb); }
int QuorvelSpaceGroup::removeFromPrefsArray(AcDbDatabase* pDb) {
    return ZubRegisterInPrefs(objectId(), true, false, pDb);
}

// On success the entry is handed over open in `mode`, and the caller has to close it. On failure
// the answer is 0 and `entry` is null.
int QuorvelSpaceGroup::openBezeichnung(ArchCHierarchiebezeichnung*& entry, AcDb::OpenMode mode) const {
    entry = nullptr;
    auto opened = openedDesignation(getObjectIdMember(kIdBezeichnung), mode);
    return opened.release(entry) == Acad::eOk ? 1 : 0;
}

CString QuorvelSpaceGroup::getcStrRaumbezeichnung() {
    const auto entry = openedDesignation(getObjectIdMember(kIdBezeichnung), AcDb::kForRead);
    // A missing or unreadable designation gives an empty name, not an error.
    return entry.openStatus() == Acad::eOk ? entry->getcStrUnicName() : CString();
}

int QuorvelSpaceGroup::setcStrRaumbezeichnung(const CString& name) {
    AcDbObjectId id;
    // A failed lookup ends the call, whereas a successful one with a null id means that the name
    // does not exist yet and a new entry is made.
    if (!ZUB_CHECK(ArchCHierarchiebezeichnung::getIdFromUnicName(id, name, drawing()) != 0)) return 0;
    if (id.isNull()) {
        // Deleted by the holder unless the designation list has taken it.
        AcDbObjectPointer<ArchCHierarchiebezeichnung> entry;
        entry.create();
        if (!ZUB_CHECK(entry->init(name, drawing()) != 0)) return 0;
        // The id is read after init, as an object has one only once it is in a database.
        id = entry->objectId();
    }
    setObjectIdMember(kIdBezeichnung, id);
    return 1;
}

CString QuorvelSpaceGroup::getcStrRaumnummerFormatiert(int withSeparator) {
    CString number = getCStringMember(kNummer);
    CString separator;
    // The separator is appended only when the caller wants it and formatRaumnummer answered
    // non-zero.
    if (formatRaumnummer(getObjectIdMember(kIdBezeichnung), number, separator) != 0 && withSeparator != 0)
        number += separator;
    return number;
}

CString QuorvelSpaceGroup::getcStrRaumhoehe() { return ZubPrintlf(getdRaumhoehe(), 2, 0); }

int QuorvelSpaceGroup::Initialisierung(const CString& classKey) {
    assertWriteEnabled();
    if (QuorvelSpaceBase::Initialisierung(classKey) == 0) return 0;  // reported there
    AcGeDoubleArray areas;
    // Gives the net area list its first entry, so that index 0 exists before any area is
    // calculated.
    areas.append(0.0);
    m_member.setDoubleArrayMember(kFlaecheNetto, areas, 0);
    return 1;
}

// The point handed in is ignored. The first stamp goes to the class-wide position, which has to be
// set beforehand with setPositionForHier; later ones go to the place stored in the node.
int QuorvelSpaceGroup::ErzeugeBodenBlock(const AcGePoint3d&) {
    if (m_group.getIntMember(kSymbolPlaced) == 0) {
        ZUB_CUpgradeOpenEntity upgrade(this);
        if (upgrade.isWriteEnabled()) {
            setPoint3dMember(kPtPosition, getPositionForHier());
            // From here on the stored position counts, and a later change of the class-wide one no
            // longer moves this node's stamp.
            setIntMember(kSymbolPlaced, 1);
            if (upgrade.didUpgrade()) downgradeOpen();
        }
    }
    return QuorvelSpaceBase::ErzeugeBodenBlock(m_group.getPoint3dMember(kPtPosition));
}

// ---- filing ----------------------------------------------------------------------------------------

Acad::ErrorStatus QuorvelSpaceGroup::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    Acad::ErrorStatus es = QuorvelSpaceBase::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if ((es = pFiler->writeInt16(m_version)) != Acad::eOk) return es;
    if ((es = m_group.dwgOutStdMember(pFiler)) != Acad::eOk) return es;
    const AcDb::FilerType type = pFiler->filerType();
    // The point arrays and the own id go only to copy and undo filers, never into a drawing file.
    // dwgInFields has to test for the same filer types, or it would read past what was written.
    if (type != AcDb::kCopyFiler && type != AcDb::kUndoFiler) return Acad::eOk;
    if ((es = dwgOutPoint3dArray(pFiler, m_childCentres)) != Acad::eOk) return es;
    if ((es = dwgOutPoint3dArray(pFiler, m_endPoints)) != Acad::eOk) return es;
    if ((es = dwgOutPoint3dArray(pFiler, m_startPoints)) != Acad::eOk) return es;
    // Read back into m_transientOwnId as the last value of the stream.
    return pFiler->writeSoftPointerId(objectId());
}

Acad::ErrorStatus QuorvelSpaceGroup::dwgInFields(AcDbDwgFiler* pFiler) {
    assertWriteEnabled(true, true);
    Acad::ErrorStatus es = QuorvelSpaceBase::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    if ((es = pFiler->readInt16(&m_version)) != Acad::eOk) return es;
    if ((es = m_group.dwgInStdMember(pFiler)) != Acad::eOk) return es;
    if (m_version < 3) setModifiedNow();
    const AcDb::FilerType type = pFiler->filerType();
    if (type == AcDb::kCopyFiler || type == AcDb::kUndoFiler) {
        if ((es = dwgInPoint3dArray(pFiler, m_childCentres)) != Acad::eOk) return es;
        if ((es = dwgInPoint3dArray(pFiler, m_endPoints)) != Acad::eOk) return es;
        if ((es = dwgInPoint3dArray(pFiler, m_startPoints)) != Acad::eOk) return es;
        AcDbSoftPointerId own;
        if ((es = pFiler->readSoftPointerId(&own)) != Acad::eOk) return es;
        m_transientOwnId = own;
    } else if (type == AcDb::kFileFiler) {
        // Only a node read from a file is queued and raised to the current version; copy and undo
        // streams carry the state of a live node. While reading, the node may have no database
        // yet, so the filer's is used instead.
        ZubQueueReadFromFile(objectId(), database() != nullptr ? database() : pFiler->database(),
                             GetAppFromDbx().idsHierarchiesRead);
        updateToCurrentVersion();
    }
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceGroup::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    if (QuorvelSpaceBase::dxfOutFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeSubclassMarker(kSubclass) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeInt16(AcDb::kDxfInt16, m_version) != Acad::eOk) return pFiler->filerStatus();
    if (m_group.dxfOutStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // Unlike the DWG form for files, DXF carries the node's own id; dxfInFields needs it to queue
    // the node.
    pFiler->writeObjectId(AcDb::kDxfSoftPointerId, objectId());
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpaceGroup::dxfInFields(AcDbDxfFiler* pFiler) {
    assertWriteEnabled();
    if (QuorvelSpaceBase::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // Without the marker the data that follows is not this class's, so nothing more is read and
    // the filer's status is the answer.
    if (!pFiler->atSubclassData(kSubclass)) return pFiler->filerStatus();
    resbuf rb{};
    if (!ZubExpectDxfGroup(pFiler, AcDb::kDxfInt16, rb)) return pFiler->filerStatus();
    m_version = rb.resval.rint;
    if (m_group.dxfInStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (!ZubExpectDxfGroup(pFiler, AcDb::kDxfSoftPointerId, rb)) return pFiler->filerStatus();
    AcDbObjectId self;
    // The group arrives as an entity name and is turned into an object id first.
    acdbGetObjectId(self, rb.resval.rlname);
    // Three sources in turn: the node's own database, the filer's, and last that of the id just
    // read.
    AcDbDatabase* nodeDb = database() != nullptr ? database() : pFiler->database();
    ZubQueueReadFromFile(self, nodeDb != nullptr ? nodeDb : self.database(), GetAppFromDbx().idsHierarchiesRead);
    updateToCurrentVersion();
    return pFiler->filerStatus();
}

// Must run after all members are read, since reading would overwrite what it sets. The steps add
// up: a version 6 node gets an empty kGuid and three unset places, a version 7 node only the
// places. A further step belongs before the last line, which ends the upgrade.
void QuorvelSpaceGroup::updateToCurrentVersion() {
    if (m_version >= kCurrentVersion) return;
    if (m_version < 3) setModifiedNow();
    if (m_version < 5) m_member.setCStringMember(kHoehenPrefix, CString(), 0);
    if (m_version < 7) m_member.setCStringMember(kGuid, CString(), 0);
    if (m_version < 8) m_group.setPoint3dArrayMember(kMdbParentPositions, threeOrigins(), 0);
    m_version = kCurrentVersion;
}

// ---- audit and listing -----------------------------------------------------------------------------

Acad::ErrorStatus QuorvelSpaceGroup::audit(AcDbAuditInfo* pAuditInfo) {
    QuorvelSpaceBase::audit(pAuditInfo);
    // The holder is a temporary, so the designation is closed again before the repair below
    // begins. A node whose designation opens needs no repair.
    if (openedDesignation(getObjectIdMember(kIdBezeichnung), AcDb::kForRead).openStatus() == Acad::eOk)
        return Acad::eOk;
    // The error is counted whether or not this audit may fix it.
    pAuditInfo->errorsFound(1);
    CString fixText;
    if (pAuditInfo->fixErrors()) {
        AcDbDatabase* db = drawing();
        const CString setTo = KavrinGetMessage(5273);
        CString fromStamp;
        ZUB_CUpgradeOpenEntity upgrade(this);
        if (upgrade.isWriteEnabled()) {
            // The name still shown in the stamp is preferred, as it keeps what the node was
            // called. Only when the stamp gives no text does the node fall back to the standard
            // designation.
            if (getValueFromBlockAttrib(3, fromStamp) != 0 && !fromStamp.IsEmpty()) {
                ArchCHierarchiebezeichnung::initStandard(db);
                if (setcStrRaumbezeichnung(fromStamp) != 0) fixText = setTo + fromStamp;
            } else {
                // Looked up first and created only when missing; the second lookup is needed to
                // get the id of the entry just made.
                AcDbObjectId standard = ArchCHierarchiebezeichnung::getIdSTANDARD(db);
                if (standard.isNull() && ArchCHierarchiebezeichnung::initStandard(db) != 0)
                    standard = ArchCHierarchiebezeichnung::getIdSTANDARD(db);
                if (!standard.isNull()) {
                    setObjectIdMember(kIdBezeichnung, standard);
                    fixText = setTo + L"STANDARD";
                }
            }
        }
        // `fixText` is filled only after a designation was set, so it serves as the sign of
        // success here, in the printed line and in the returned status.
        if (!fixText.IsEmpty()) pAuditInfo->errorsFixed(1);
    }
    // Each text is copied before the next one is fetched.
    const CString className = isA()->name();
    const CString name = KavrinGetMessage(5274);
    const CString notFound = KavrinGetMessage(5267);
    pAuditInfo->printError(className, name, notFound, fixText);
    return fixText.IsEmpty() ? kAuditLeftUnfixed : kAuditAllFixed;
}
