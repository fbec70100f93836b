#include "LabelOffsets.h"

#include <algorithm>

#include "AecDbOpening.h"
#include "ArchInsertDisp.h"
#include "ArchOpLabelDispProps.h"
#include "DispLookup.h"

namespace {

constexpr int kSlots = 9;

// Writes the chain onto the entity, opened for write for this when it is open for read.
bool writeChain(AcDbEntity* entity, const resbuf* chain) {
    const bool wasReadOnly = !entity->isWriteEnabled();
    if (wasReadOnly && entity->upgradeOpen() != Acad::eOk) return false;
    const bool ok = entity->setXData(chain) == Acad::eOk;
    if (wasReadOnly) entity->downgradeOpen();
    return ok;
}

struct Chain {
    resbuf* head = nullptr;
    explicit Chain(resbuf* rb) : head(rb) {}
    ~Chain() { acutRelRb(head); }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
};

// The label and installation properties classes of an opening's kind at a scale.
void classesOf(const AcDbObject* entity, double scale, AcRxClass*& label, AcRxClass*& install) {
    label = install = nullptr;
    const int index = scale == 50.0 ? 0 : scale == 100.0 ? 1 : scale == 200.0 ? 2 : -1;
    if (entity->isKindOf(AecDbWindow::desc())) {
        AcRxClass* const classes[] = {ArchWinLabelDispProps50::desc(), ArchWinLabelDispProps100::desc(),
                                      ArchWinLabelDispProps200::desc()};
        if (index >= 0) label = classes[index];
        install = ArchWindowInsertDispProps::desc();
    } else if (entity->isKindOf(AecDbDoor::desc())) {
        AcRxClass* const classes[] = {ArchDoorLabelDispProps50::desc(), ArchDoorLabelDispProps100::desc(),
                                      ArchDoorLabelDispProps200::desc()};
        if (index >= 0) label = classes[index];
        install = ArchDoorInsertDispProps::desc();
    } else if (entity->isKindOf(AecDbWindowAssembly::desc())) {
        AcRxClass* const classes[] = {ArchAssemblyLabelDispProps50::desc(), ArchAssemblyLabelDispProps100::desc(),
                                      ArchAssemblyLabelDispProps200::desc()};
        if (index >= 0) label = classes[index];
        install = ArchAssemblyInsertDispProps::desc();
    }
}

}  // namespace

const ACHAR* labelOffsetsAppName(double scale) {
    if (scale == 50.0) return L"ARCH_OFFS_50";
    if (scale == 100.0) return L"ARCH_OFFS_100";
    return L"ARCH_OFFS_200";
}

resbuf* getOffsetEED(double scale, const AcGeVector3dArray& offsets, bool turnPosNr, bool showLintel,
                     bool materialChange) {
    resbuf* head = acutBuildList(1001, labelOffsetsAppName(scale), 0);
    resbuf* tail = head;
    const auto append = [&](resbuf* rb) {
        if (tail == nullptr || rb == nullptr) return;
        tail->rbnext = rb;
        tail = rb;
    };
    for (int i = 0; i < kSlots; ++i) {
        const AcGeVector3d v = i < offsets.length() ? offsets[i] : AcGeVector3d();
        const ads_real point[3] = {v.x, v.y, v.z};
        append(acutBuildList(1012, point, 0));
    }
    for (bool flag : {turnPosNr, showLintel, materialChange}) append(acutBuildList(1070, flag ? 1 : 0, 0));
    return head;
}

bool getCurrOffsets(double scale, AcDbEntity* entity, AcGeVector3dArray& offsets, bool& turnPosNr, bool& showLintel,
                    bool& materialChange) {
    if (entity == nullptr) return false;
    Chain chain(entity->xData(labelOffsetsAppName(scale)));
    if (chain.head == nullptr) return false;
    const resbuf* item = chain.head->rbnext;
    AcGeVector3dArray found;
    for (int i = 0; i < kSlots && item != nullptr; ++i, item = item->rbnext)
        if (item->restype == 1012)
            found.append(AcGeVector3d(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]));
    for (int i = 0; i < found.length(); ++i) offsets.append(found[i]);
    if (found.length() < kSlots) return false;
    if (item == nullptr) {
        // The older chain: the switches are added, all clear.
        turnPosNr = showLintel = materialChange = false;
        Chain upgraded(getOffsetEED(scale, found, false, false, false));
        return writeChain(entity, upgraded.head);
    }
    bool* switches[] = {&turnPosNr, &showLintel, &materialChange};
    for (bool* flag : switches) {
        if (item == nullptr || item->restype != 1070) return false;
        *flag = item->resval.rint != 0;
        item = item->rbnext;
    }
    return true;
}

void initOffsets(double scale, AcDbEntity* entity, AcGeVector3dArray& offsets, bool showLintel, bool materialChange) {
    if (entity != nullptr) {
        Chain chain(getOffsetEED(scale, AcGeVector3dArray(), false, showLintel, materialChange));
        writeChain(entity, chain.head);
    }
    for (int i = 0; i < kSlots; ++i) offsets.append(AcGeVector3d());
}

bool getFlagValuesForEED(double scale, AecDbEntity* entity, AcDbObjectId labelRepId, AcDbObjectId installRepId,
                         bool& showLintel, bool& materialChange) {
    if (entity == nullptr) return false;
    AcRxClass* labelClass = nullptr;
    AcRxClass* installClass = nullptr;
    classesOf(entity, scale, labelClass, installClass);
    AcDbObject* style = nullptr;
    if (acdbOpenAcDbObject(style, entity->styleId(), AcDb::kForRead) != Acad::eOk) style = nullptr;
    AecDbDispRep* labelRep = nullptr;
    if (aecOpenObject(labelRep, labelRepId, AcDb::kForRead) == Acad::eOk) {
        AecDbDispProps* props = nullptr;
        if (labelClass != nullptr && FindDisplayProps(entity, style, labelRep, labelRepId, labelClass, props)) {
            const auto& codes = static_cast<ArchOpLabelDispProps*>(props)->m_aLineCodes;
            showLintel = std::find(codes.begin(), codes.end(), 2) != codes.end();
            props->close();
        }
        labelRep->close();
    }
    bool found = false;
    AecDbDispRep* installRep = nullptr;
    if (aecOpenObject(installRep, installRepId, AcDb::kForRead) == Acad::eOk) {
        AecDbDispProps* props = nullptr;
        if (installClass != nullptr && FindDisplayProps(entity, style, installRep, installRepId, installClass, props)) {
            const AcRxObject* object = props;
            if (const auto* door = ArchDoorInsertDispProps::cast(object))
                materialChange = door->m_bShowFireClass != 0;
            else if (const auto* window = ArchWindowInsertDispProps::cast(object))
                materialChange = window->m_bShowFireClass != 0;
            else if (const auto* assembly = ArchAssemblyInsertDispProps::cast(object))
                materialChange = assembly->m_bShowFireClass != 0;
            found = true;
            props->close();
        }
        installRep->close();
    }
    if (style != nullptr) style->close();
    return found;
}
