// What a hierarchy node reports from its children and its own boundary: the area sums that its
// stamp and the room book show, volume and perimeter, the gross area of the boundary, the
// centroid, the extents, whether the walls of all rooms below are in order, and the hatching of
// its children.
//
// The walks down the tree meet every node once: a damaged drawing may hold a cycle.
#include "QuorvelSpaceGroup.h"

#include "AcDbCurve.h"
#include "AcDbObjectPointer.h"
#include "QuorvelSpace.h"
#include "ZubSpacesApp.h"

namespace {

using B = QuorvelSpaceBase;

// Entry i of the list; the entry before it when the list is shorter (so a missing entry adds no
// deduction), 0 for an empty list.
double entryOrPrevious(const AcGeDoubleArray& values, int i) {
    if (values.isEmpty()) return 0.0;
    return values[i < values.length() ? i : values.length() - 1];
}

double sumOf(const AcGeDoubleArray& values) {
    double sum = 0.0;
    for (int i = 0; i < values.length(); ++i) sum += values[i];
    return sum;
}

// The curve's area: 0 when it cannot be opened as a curve or its area cannot be computed.
bool curveArea(const AcDbObjectId& id, double& area) {
    area = 0.0;
    if (id.isNull()) return false;
    AcDbObjectPointer<AcDbCurve> curve(id, AcDb::kForRead);
    if (curve.openStatus() != Acad::eOk) return false;
    if (curve->getArea(area) != Acad::eOk) area = 0.0;
    return true;
}

// The children of `node` that open as rooms or nodes, handed to `visit` one by one while they
// are open for read; nodes met before in this walk are left out.
template <class Visit>
void forEachChild(const QuorvelSpaceGroup& node, AcDbObjectIdArray& walked, Visit visit) {
    walked.append(node.objectId());
    const AcDbObjectIdArray children = node.getObjectIdArrayMember(B::kIdsChildren);
    for (int i = 0; i < children.length(); ++i) {
        if (children[i].isNull() || walked.contains(children[i])) continue;
        AcDbObjectPointer<B> child(children[i], AcDb::kForRead);
        if (child.openStatus() != Acad::eOk) continue;
        if (!visit(*child.object())) return;
    }
}

bool centroidBelow(const QuorvelSpaceGroup& node, AcDbObjectIdArray& walked, AcGePoint3d& centre) {
    AcGeVector3d sum;
    int count = 0;
    forEachChild(node, walked, [&](B& child) {
        AcGePoint3d own;
        if (auto* inner = QuorvelSpaceGroup::cast(&child)) {
            if (!centroidBelow(*inner, walked, own)) return true;
        } else {
            own = child.getSchwerpunkt();
        }
        sum += own - AcGePoint3d::kOrigin;
        ++count;
        return true;
    });
    if (count == 0) return false;
    centre = AcGePoint3d::kOrigin + sum / count;
    return true;
}

AcDbExtents extentsBelow(const QuorvelSpaceGroup& node, AcDbObjectIdArray& walked) {
    AcDbExtents extents;
    forEachChild(node, walked, [&](B& child) {
        const auto* inner = QuorvelSpaceGroup::cast(&child);
        extents.addExt(inner != nullptr ? extentsBelow(*inner, walked) : child.calculateExtents());
        return true;
    });
    return extents;
}

int wallsBelowOk(const QuorvelSpaceGroup& node, AcDbObjectIdArray& walked) {
    int ok = 1;
    forEachChild(node, walked, [&](B& child) {
        auto* inner = QuorvelSpaceGroup::cast(&child);
        ok = inner != nullptr ? wallsBelowOk(*inner, walked) : child.getbWallsAreOk();
        return ok != 0;
    });
    return ok;
}

}  // namespace

int QuorvelSpaceGroup::calculateArea(double& volume, double& perimeter) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.partAreas.setLogicalLength(0);
    volume = perimeter = 0.0;
    double net = 0.0, deduction1 = 0.0, deduction2 = 0.0;
    const AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    for (int i = 0; i < children.length(); ++i) {
        if (children[i].isNull() || children[i] == objectId()) continue;
        AcDbObjectPointer<B> child(children[i], AcDb::kForRead);
        if (child.openStatus() != Acad::eOk) continue;
        if (auto* room = QuorvelSpace::cast(child.object())) {
            net += room->getdFlaecheNetto();
            deduction1 += room->getDoubleMember(QuorvelSpace::kAbzug1);
            deduction2 += room->getDoubleMember(QuorvelSpace::kAbzug2);
        } else if (QuorvelSpaceGroup::cast(child.object()) != nullptr) {
            // A child node adds the sums it keeps, so that a building sums its storeys.
            const AcGeDoubleArray sums = child->getDoubleArrayMember(kFlaecheNetto);
            const double all = entryOrPrevious(sums, 0), first = entryOrPrevious(sums, 1);
            net += all;
            deduction1 += all - first;
            deduction2 += first - entryOrPrevious(sums, 2);
        } else {
            continue;
        }
        perimeter += child->getDoubleMember(kUmfang);
        volume += child->getDoubleMember(kVolumen);
    }
    net += sumOf(m_group.getDoubleArrayMember(kChildOfDbArea));
    perimeter += sumOf(m_group.getDoubleArrayMember(kChildOfDbPerimeter));
    volume += sumOf(m_group.getDoubleArrayMember(kChildOfDbVolume));
    app.partAreas.append(net);
    app.partAreas.append(net - deduction1);
    app.partAreas.append(net - deduction1 - deduction2);
    return 1;
}

double QuorvelSpaceGroup::getdFlaecheBrutto() {
    double area = 0.0;
    if (!curveArea(getIdPolyline(), area)) return 0.0;
    const AcDbObjectIdArray deductions = getIdArrayAbzugPolylinien();
    for (int i = 0; i < deductions.length(); ++i) {
        double deduction = 0.0;
        if (curveArea(deductions[i], deduction)) area -= deduction;
    }
    return area;
}

AcGePoint3d QuorvelSpaceGroup::getSchwerpunkt() {
    AcDbObjectIdArray walked;
    AcGePoint3d centre = AcGePoint3d::kOrigin;
    centroidBelow(*this, walked, centre);
    return centre;
}

AcDbExtents QuorvelSpaceGroup::calculateExtents() const {
    AcDbObjectIdArray walked;
    return extentsBelow(*this, walked);
}

int QuorvelSpaceGroup::getExtents(AcDbExtents& extents) const {
    // The walk of the base opens the children's own getExtents: a node that lies below itself
    // (a cycle) is not entered again.
    static AcDbObjectIdArray walking;
    if (walking.contains(objectId())) return 1;
    walking.append(objectId());
    const int result = QuorvelSpaceBase::getExtents(getObjectIdArrayMember(kIdsChildren), extents);
    walking.remove(objectId());
    return result;
}

int QuorvelSpaceGroup::getbWallsAreOk() {
    AcDbObjectIdArray walked;
    return wallsBelowOk(*this, walked);
}

int QuorvelSpaceGroup::hatchIt(const CString& pattern, double scale, double angle) {
    return GetAppFromDbx().hatchArray(getObjectIdArrayMember(kIdsChildren), pattern, scale, angle, nullptr);
}
