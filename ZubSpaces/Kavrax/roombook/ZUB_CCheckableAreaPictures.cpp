// The pictures of a room's traceable calculation in the room book: the figure edges and labels
// that the room's area sketch holds, and the room's outline, drawn into a metafile or a block
// definition with the room book's picture primitives.
#include "ZUB_CCheckableArea.h"

#include <algorithm>

#include "MakeExlProtSketch.h"
#include "QuorvelSpacePrefs.h"
#include "QuorvelSpaceSketch.h"

namespace {

constexpr int kFigureColour = 3;
constexpr int kPenWidth = 2;
constexpr unsigned short kLabelSize = 10;

}  // namespace

int ArchCCheckableRoom::drawIntoMetafile(ZubCMetaFile* picture) {
    int metafile = 1;
    return drawSketchPicture(picture, &metafile);
}

int ArchCCheckableRoom::drawIntoBlock(AcDbBlockTableRecord* block) {
    int metafile = 0;
    return drawSketchPicture(block, &metafile);
}

int ArchCCheckableRoom::drawSketchPicture(void* target, int* metafileFlag) {
    if (QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kTraceableMode, nullptr) == 0) return 1;
    if (target == nullptr || m_pSketch == nullptr) {
        drawOutline(metafileFlag, target);
        return 1;
    }
    // Figure edges and dividing lines (line type 0); measuring lines are left out.
    const AcGePoint3dArray starts = m_pSketch->getPoint3dArrayMember(QuorvelSpaceSketch::kLineStarts);
    const AcGePoint3dArray ends = m_pSketch->getPoint3dArrayMember(QuorvelSpaceSketch::kLineEnds);
    const AcDbIntArray types = m_pSketch->getIntArrayMember(QuorvelSpaceSketch::kLineTypes);
    const int lines = std::min({starts.length(), ends.length(), types.length()});
    for (int i = 0; i < lines; ++i)
        if (types[i] == QuorvelSpaceSketch::kPlain) addLinie(metafileFlag, target, starts[i], ends[i], kFigureColour, kPenWidth);
    CStringArray texts;
    if (m_pSketch->getCStringArrayMember(QuorvelSpaceSketch::kTextParts, texts) != 0) {
        const AcGePoint3dArray positions = m_pSketch->getPoint3dArrayMember(QuorvelSpaceSketch::kTextPositions);
        const int count = std::min(int(texts.GetSize()), positions.length());
        for (int i = 0; i < count; ++i) addText(metafileFlag, target, texts[i], positions[i], kLabelSize, kPenWidth);
    }
    drawOutline(metafileFlag, target);
    return 1;
}
