/*
 * Compares rectangular places with a set of closed outlines and records the result in an attribute
 * of the block references. The sample reference supplies the definition, whose name gives the
 * rectangle's size; the references of that definition are then collected into the shared furniture
 * list. Each collected place that carries the attribute has its corners transformed into the
 * drawing and tested against the rings, and is opened for write when its flag changes. The shared
 * list is cleared before and after the run.
 */
#include "MelvorPalStore.h"

#include <cwchar>
#include <vector>

#include "AcDbPolyline.h"
#include "AcGeMatrix3d.h"
#include "AecDbMvBlock.h"
#include "AcDbObjectPointer.h"
#include "AecGe.h"
#include "MelvorFurniture.h"
#include "MelvorTexts.h"
#include "afxmsgbox.h"

namespace {

constexpr const wchar_t* kPalStore = L"PAL_STORE";

void showMessage(unsigned int number) { AfxMessageBox(melvorText(number), MB_OK); }

// The number the whole text gives; false when it is empty or anything follows the number.
bool wholeNumberText(const CString& text, double& value) {
    const wchar_t* begin = text.GetString();
    wchar_t* end = nullptr;
    value = std::wcstod(begin, &end);
    return end != begin && *end == L'\0';
}

// Width and depth from a name "<kind>-<width>-<depth>"; false without two "-" or for a width or
// depth of 0 (also a part that is no number).
bool sizeFromName(const CString& name, double& width, double& depth) {
    // Works from the end, so the kind may itself contain "-". For "PAL-120-80" the last "-" is at
    // 7 and gives depth 80; the rest "PAL-120" has one at 3 and gives width 120.
    const int last = name.ReverseFind(L'-');
    if (last < 0) return false;
    const CString rest = name.Left(last);
    const int before = rest.ReverseFind(L'-');
    if (before < 0) return false;
    return wholeNumberText(name.Mid(last + 1), depth) && wholeNumberText(rest.Mid(before + 1), width) &&
           width != 0.0 && depth != 0.0;
}

// The corners of the w by h rectangle placed as the block's view block.
std::vector<AcGePoint2d> placedCorners(const CBlockObject& block, double w, double h) {
    const AcGeMatrix3d m = furnitureBlockTransform(block);
    std::vector<AcGePoint2d> corners;
    // Each corner is transformed on its own because the place may be rotated. The height is
    // dropped, as the test is made in plan.
    for (const AcGePoint3d& corner : {AcGePoint3d(0, 0, 0), AcGePoint3d(w, 0, 0), AcGePoint3d(w, h, 0), AcGePoint3d(0, h, 0)}) {
        const AcGePoint3d p = m * corner;
        corners.emplace_back(p.x, p.y);
    }
    return corners;
}

AecGeRingArray outlineRings(const AcDbObjectIdArray& outlines) {
    AecGeRingArray rings;
    for (const AcDbObjectId& id : outlines) {
        AcDbObjectPointer<AcDbPolyline> polyline(id, AcDb::kForRead);
        // What cannot be opened as a polyline is left out. If no ring remains, insideAnOutline
        // gives false for each place.
        if (polyline.openStatus() != Acad::eOk) continue;
        AecGeRing ring;
        if (ring.fromPolyline(*polyline) == Acad::eOk) rings.push_back(ring);
    }
    return rings;
}

bool insideAnOutline(const std::vector<AcGePoint2d>& corners, const AecGeRingArray& rings) {
    // One ring has to hold all the corners. A place with two corners in one outline and two in its
    // neighbour is not inside.
    for (const AecGeRing& ring : rings) {
        bool inside = true;
        for (const AcGePoint2d& corner : corners)
            if (ring.pointLocation(corner) != kAecGeInside && ring.pointLocation(corner) != kAecGeOnBoundary) {
                inside = false;
                break;
            }
        if (inside) return true;
    }
    return false;
}

void writePalStore(AcDbObjectId referenceId, bool inside) {
    AcDbObjectPointer<AecDbMvBlockRef> ref(referenceId, AcDb::kForWrite);
    if (ref.openStatus() == Acad::eOk) ref->setAttributeText(kPalStore, inside ? L"1" : L"0");
}

}  // namespace

void updatePalStoreFlags(const AcDbObjectId& sampleReference, const AcDbObjectIdArray& outlines) {
    AcDbObjectId defId;
    // The sample is open just for this if statement. It may be among the collected references, and
    // writePalStore could not open it for write while it is still open for read.
    if (AcDbObjectPointer<AecDbMvBlockRef> sample(sampleReference, AcDb::kForRead); sample.openStatus() == Acad::eOk) {
        defId = sample->mvBlockDefId();
    } else {
        showMessage(25);
        return;
    }
    // Tests that the definition can be opened; the temporary closes it again at once.
    if (AcDbObjectPointer<AecDbMvBlockDef>(defId, AcDb::kForRead).openStatus() != Acad::eOk) {
        showMessage(26);
        return;
    }
    CString name;
    if (!mvBlockDefName(defId, name)) {
        showMessage(27);
        return;
    }
    double width = 0.0, depth = 0.0;
    if (!sizeFromName(name, width, depth)) {
        showMessage(28);
        return;
    }

    // The list is shared, so entries from an earlier collection would otherwise be marked along
    // with the new ones.
    clearFurnitureBlockLists();
    CStringList types;
    CStringArray tags;
    if (collectFurnitureBlocks(types, tags, defId, nullptr) == 0) {
        showMessage(128);
        return;
    }
    const AecGeRingArray rings = outlineRings(outlines);
    CBlockList& blocks = furnitureBlockList();
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        bool carries = false, current = false;
        // Tags and values are parallel arrays, and the first matching tag ends the search. Any
        // value other than "1" counts as not inside.
        for (std::size_t i = 0; i < block->m_attributeTags.size() && !carries; ++i)
            if (block->m_attributeTags[i] == kPalStore) {
                carries = true;
                current = block->m_attributeValues[i] == L"1";
            }
        if (!carries) continue;
        const bool inside = insideAnOutline(placedCorners(*block, width, depth), rings);
        // An unchanged flag is skipped, which avoids opening the reference for write.
        if (inside != current) writePalStore(block->m_referenceId, inside);
    }
    clearFurnitureBlockLists();
}
