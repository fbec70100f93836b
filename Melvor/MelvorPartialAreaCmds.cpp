// The partial-area editing commands: dividing a partial area by drawn curves, assigning an area
// object to it, replacing or removing a dividing curve, and listing an area object's outline.
#include <memory>

#include "AcDbArc.h"
#include "AcDbObjectPointer.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "MelvorCommands.h"
#include "MelvorGeometry.h"
#include "MelvorTexts.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedprint.h"
#include "afxmsgbox.h"
#include "archPartialSpace.h"
#include "archPartialSpaceImp.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"MelvorPartialAreaCmds";

void showMessage(unsigned int number) { AfxMessageBox(melvorText(number), MB_OK); }
bool askYes(unsigned int number) { return AfxMessageBox(melvorText(number), MB_YESNO) == IDYES; }
void printText(unsigned int number) { acutPrintf(L"%s", melvorText(number).GetString()); }

// Opens the partial space for write, runs `work` on it and closes it; false when it cannot be
// opened.
template <class Work>
bool withPartialSpaceForWrite(AcDbObjectId id, Work work) {
    AcDbObjectPointer<archPartialSpace> partial(id, AcDb::kForWrite);
    if (!ZUB_CHECK_AS(kSource, partial.openStatus() == Acad::eOk)) return false;
    work(partial.object());
    return true;
}

void eraseEntity(AcDbObjectId id) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
    if (ZUB_CHECK_AS(kSource, entity.openStatus() == Acad::eOk)) entity->erase();
}

// The partial area under a point the user gives with prompt `promptNumber`, and its partial
// space. Null (silently) without partial spaces or without a point; null after message 116 when
// no partial area holds the point.
archPartialSpaceImp* pickAreaLeaf(AcGePoint2d& point, unsigned int promptNumber, AcDbObjectId& partialId) {
    AcDbObjectIdArray partials;
    if (collectPartialSpaces(partials) == 0) return nullptr;
    if (getPlanPoint(melvorText(promptNumber), point) != RTNORM) return nullptr;
    for (const AcDbObjectId& id : partials) {
        AcDbObjectPointer<archPartialSpace> partial(id, AcDb::kForRead);
        if (partial.openStatus() != Acad::eOk) continue;
        archPartialSpaceImp* leaf = partial->findPsImpByPoint(point);
        if (leaf != nullptr) {
            partialId = id;
            return leaf;
        }
    }
    showMessage(116);
    return nullptr;
}

// The inner node whose dividing curve lies nearest to a picked point, in the first partial space
// whose outermost outline holds the point. Null when nothing is picked, without partial spaces
// and (after message 116) when no outline holds the point.
archPartialSpaceImp* pickBorder(AcDbObjectId& partialId) {
    ads_name entity = {0, 0};
    ads_point picked = {0.0, 0.0, 0.0};
    if (acedEntSel(melvorText(106), entity, picked) != RTNORM) return nullptr;
    const AcGePoint2d point(picked[0], picked[1]);
    AcDbObjectIdArray partials;
    if (collectPartialSpaces(partials) == 0) return nullptr;
    for (const AcDbObjectId& id : partials) {
        AcDbObjectPointer<archPartialSpace> partial(id, AcDb::kForRead);
        if (partial.openStatus() != Acad::eOk || !partial->pointInOutermostPsi(point)) continue;
        archPartialSpaceImp* node = nullptr;
        if (partial->root() != nullptr) {
            double distance = 1e10;
            partial->root()->findClosestBorder(point, distance, node);
        }
        partialId = id;
        return node;
    }
    showMessage(116);
    return nullptr;
}

// The border the user picks, highlighted; null after message 105 when none is found.
archPartialSpaceImp* pickHighlightedBorder(AcDbObjectId& partialId) {
    printText(106);
    archPartialSpaceImp* node = pickBorder(partialId);
    if (node == nullptr) {
        showMessage(105);
        return nullptr;
    }
    node->highlightBorder();
    return node;
}

bool insideOutermostRing(const archPartialSpaceImp* node, const AcGePoint2d& point) {
    const AecGeRing* ring = node->outermostRing();
    return ring != nullptr && ring->pointLocation(point) == kAecGeInside;
}

// Decides which of two partial areas keeps its area object when the border between them goes:
// on return `first` is the kept one, `second` the other (null when it has no area to lose).
bool chooseKeptArea(archPartialSpaceImp*& first, archPartialSpaceImp*& second) {
    const bool firstHas = first->hasAreaAssignment(), secondHas = second->hasAreaAssignment();
    if (!firstHas && !secondHas) {
        first = second = nullptr;
        return true;
    }
    if (!secondHas) {
        second = nullptr;
        return true;
    }
    if (!firstHas) {
        first = second;
        second = nullptr;
        return true;
    }
    AcGePoint2d point;
    if (getPlanPoint(melvorText(16), point) != RTNORM) return false;
    if (insideOutermostRing(first, point)) return true;
    if (!insideOutermostRing(second, point)) return false;
    std::swap(first, second);
    return true;
}

// Highlights the leaf and lets the user select dividing curves (lines, lightweight polylines,
// arcs). False, with the highlight removed, when the selection is cancelled or empty.
bool selectDividingCurves(archPartialSpaceImp* leaf, AcDbObjectIdArray& curves) {
    leaf->highlightBoundary();
    printText(114);
    if (selectEntityIds(nullptr, L"LWPOLYLINE,LINE,ARC", curves) != RTNORM || curves.isEmpty()) {
        leaf->highlightBoundary();
        return false;
    }
    return true;
}

// The partial area under a picked point, highlighted, and the dividing curves selected for it;
// null when either is not given.
archPartialSpaceImp* pickLeafAndCurves(AcDbObjectId& partialId, AcDbObjectIdArray& curves) {
    AcGePoint2d point;
    archPartialSpaceImp* leaf = pickAreaLeaf(point, 115, partialId);
    if (leaf == nullptr || !selectDividingCurves(leaf, curves)) return nullptr;
    return leaf;
}

void eraseCurvesOnYes(const AcDbObjectIdArray& curves) {
    if (!askYes(113)) return;
    for (const AcDbObjectId& id : curves) eraseEntity(id);
}

// The dividing-curve kind of an entity: 0 line, 1 lightweight polyline, 2 arc; -1 otherwise.
int curveKind(const AcDbEntity* entity) {
    if (AcDbLine::cast(entity) != nullptr) return 0;
    if (AcDbPolyline::cast(entity) != nullptr) return 1;
    if (AcDbArc::cast(entity) != nullptr) return 2;
    return -1;
}

}  // namespace

void createSubspaceCommand() {
    AcDbObjectId partialId;
    AcDbObjectIdArray curves;
    archPartialSpaceImp* leaf = pickLeafAndCurves(partialId, curves);
    if (leaf == nullptr) return;
    bool divided = false;
    const bool opened = withPartialSpaceForWrite(partialId, [&](archPartialSpace* partial) {
        divided = partial->subdivideSpace(curves, leaf);
        leaf->highlightBoundary();
    });
    if (!opened) leaf->highlightBoundary();
    if (divided) eraseCurvesOnYes(curves);
}

void splitPartialAreaCommand() {
    AcDbObjectId partialId;
    AcDbObjectIdArray curves;
    archPartialSpaceImp* leaf = pickLeafAndCurves(partialId, curves);
    if (leaf == nullptr) return;
    leaf->highlightBoundary();
    eraseCurvesOnYes(curves);
}

void assignAreaCommand() {
    AcGePoint2d point;
    AcDbObjectId partialId;
    archPartialSpaceImp* leaf = pickAreaLeaf(point, 115, partialId);
    if (leaf == nullptr) return;
    leaf->highlightBoundary();
    withPartialSpaceForWrite(partialId, [&](archPartialSpace*) {
        AcDbObjectId areaId;
        leaf->assignAreaStyle(areaId);
    });
    leaf->highlightBoundary();
}

void modifyBorderCommand() {
    AcDbObjectId partialId;
    archPartialSpaceImp* node = pickHighlightedBorder(partialId);
    if (node == nullptr) return;
    ads_name picked = {0, 0};
    ads_point at = {0.0, 0.0, 0.0};
    const int status = acedEntSel(melvorText(108), picked, at);
    node->highlightBorder();
    if (status != RTNORM) {
        printText(109);
        return;
    }
    AcDbObjectId pickedId;
    AcDbObjectPointer<AcDbEntity> entity;
    if (acdbGetObjectId(pickedId, picked) != Acad::eOk || entity.open(pickedId, AcDb::kForRead) != Acad::eOk) {
        printText(110);
        return;
    }
    const int kind = curveKind(entity);
    AcDbCurve* copy = kind < 0 ? nullptr : AcDbCurve::cast(entity->clone());
    entity.close();
    if (kind < 0) {
        showMessage(111);
        return;
    }
    bool replaced = false;
    withPartialSpaceForWrite(partialId, [&](archPartialSpace* partial) { replaced = partial->modBorder(node, copy, kind); });
    if (!replaced) {
        showMessage(112);
        delete copy;
        return;
    }
    if (askYes(113)) eraseEntity(pickedId);
}

void deleteBorderCommand() {
    AcDbObjectId partialId;
    archPartialSpaceImp* node = pickHighlightedBorder(partialId);
    if (node == nullptr) return;
    int caseCode = 0;
    if (!node->checkIfDelBorderPossible(caseCode)) {
        showMessage(101);
        node->highlightBorder();
        return;
    }
    const bool yes = askYes(102);
    node->highlightBorder();
    if (!yes) return;
    archPartialSpaceImp *first = nullptr, *second = nullptr;
    node->subspacePtrs(first, second);
    if (caseCode == 0) {
        archPartialSpaceImp *kept = first, *other = second;
        if (!chooseKeptArea(kept, other)) return;
        withPartialSpaceForWrite(partialId, [&](archPartialSpace* partial) { partial->deleteBorder(node, kept, other); });
        return;
    }
    if (caseCode == 2) {
        node->setSubspacePtrs(second, first);
        std::swap(first, second);
    }
    AcDbVoidPtrArray leaves;
    node->findAllTerminalContainedPsImp(leaves);
    AcDbCurve* curve = nullptr;
    if (!node->getCurvePtr(curve) || curve == nullptr) return;
    archPartialSpaceImp *a = nullptr, *b = nullptr;
    if (!node->findAdjacentPsiPair(leaves, curve, a, b)) return;
    archPartialSpaceImp *kept = a, *other = b;
    if (!chooseKeptArea(kept, other)) return;
    if (caseCode != 3 && a != first) {
        if (b != first) return;
        std::swap(a, b);
    }
    withPartialSpaceForWrite(partialId, [&](archPartialSpace* partial) { partial->deleteBorder(node, a, b, kept); });
}

void listAreaOutlineCommand() {
    ads_name picked = {0, 0};
    ads_point at = {0.0, 0.0, 0.0};
    if (acedEntSel(melvorText(78), picked, at) != RTNORM) return;
    AcDbObjectId id;
    if (acdbGetObjectId(id, picked) != Acad::eOk) return;
    AecGeProfile profile;
    {
        AcDbObjectPointer<AecDbArea> area(id, AcDb::kForRead);
        if (area.openStatus() != Acad::eOk) return;
        area->getProfile(profile);
    }
    int i = 0;
    for (const AecGeRing& ring : profile.rings()) {
        const AecGeRingSegArray& segments = ring.segments();
        const int count = static_cast<int>(segments.size());
        acutPrintf(L"\n\nPunkte Ring %i, Anzahl Segmente: %i, Fl\u00e4che: %lf", i++, count, ring.signedArea());
        for (int j = 0; j < count; ++j) {
            const AecGeRingSeg& seg = segments[static_cast<std::size_t>(j)];
            const AecGeRingSeg& previous = segments[static_cast<std::size_t>(j == 0 ? count - 1 : j - 1)];
            const AcGePoint2d s = seg.startPoint(), e = seg.endPoint();
            acutPrintf(L"\n%5i x(%12.8lf,%12.8lf) y(%12.8lf,%12.8lf), len: %12.8lf, dist: %12.8lf", j, s.x, s.y, e.x,
                       e.y, s.distanceTo(e), s.distanceTo(previous.endPoint()));
        }
    }
}
