/*
 * Groups selected rack blocks and labels the row they form. One command copies the text of a
 * picked TEXT or MTEXT entity, the other passes an empty text; both go through labelRackGroup,
 * which regroups the racks, solves the row's length and depth from their common box and places
 * tick lines and label on the side the user picks. A given text becomes an MTEXT at once. For an
 * empty one the host's MTEXT command is queued, and a single pending editor reactor puts the
 * entity it creates into the group, then removes itself.
 */
#include "MelvorRackGroups.h"

#include <cmath>
#include <memory>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbObjectPointer.h"
#include "AcDbText.h"
#include "AcEditor.h"
#include "AcGeMatrix3d.h"
#include "AecDbMvBlock.h"
#include "MelvorBlockEvalCmds.h"
#include "MelvorCommands.h"
#include "MelvorDrawingUtils.h"
#include "MelvorMerchandising.h"
#include "MelvorRackHatch.h"
#include "MelvorTexts.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedsysvar.h"
#include "acedtrans.h"
#include "acutunits.h"
#include "adscodes.h"
#include "afxmsgbox.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr const wchar_t* kSource = L"MelvorRackGroups";

// The one reactor waiting for a typed label, or null. labelRackGroup sets it; removeMtextReactor
// clears, unregisters and deletes it.
MtextGroupEditorReact* g_mtextReactor = nullptr;

// Slightly below the double nearest to pi, so that fmod folds a half turn to about 8e-13 instead
// of leaving it at pi.
constexpr double kRowPi = 3.141592653589;

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// Takes ownership of the entity. If the space cannot be opened or the append fails, the entity is
// deleted and a null id returned; after success it belongs to the database and is only closed.
// Callers must not use their pointer afterwards.
AcDbObjectId appendToCurrentSpace(AcDbEntity* entity) {
    std::unique_ptr<AcDbEntity> owned(entity);
    AcDbObjectPointer<AcDbBlockTableRecord> space(workingDb()->currentSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    if (!ZUB_CHECK_AS(kSource, space.openStatus() == Acad::eOk && space->appendAcDbEntity(id, owned.get()) == Acad::eOk))
        return AcDbObjectId();
    owned.release()->close();
    return id;
}

// The settings of step one; false (after the message) when the configured style is missing.
bool applyAnnotationSettings() {
    // The settings are written into the drawing itself: labelRackGroup reads the text size back
    // and addLabelText the text style. A value that is not configured leaves the drawing's own in
    // force. Size and layer are already applied when a missing style gives false.
    AcDbDatabase* db = workingDb();
    CString text, colour;
    if (getMerchandisingValue(kMerchTextHeightAnno, text)) db->setTextsize(std::wcstod(text.GetString(), nullptr));
    if (getMerchandisingValue(kMerchLayerAnno, text) && getMerchandisingValue(kMerchColourAnno, colour))
        ensureLayer(text, static_cast<int>(std::wcstol(colour.GetString(), nullptr, 10)), L"CONTINUOUS", true, db);
    if (getMerchandisingValue(kMerchStyleAnno, text)) {
        const AcDbObjectId style = getTextStyleId(db, text);
        if (style.isNull()) {
            CString message;
            message.Format(L"The configured text-style '%s' cannot be set because it is not defined in the current drawing!",
                           text.GetString());
            AfxMessageBox(message, MB_OK);
            return false;
        }
        db->setTextstyle(style);
    }
    return true;
}

int getIntVar(const wchar_t* name) {
    // A variable that cannot be read gives 0, which pickSide treats as already off and so neither
    // changes nor restores.
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM) return 0;
    return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

void setIntVar(const wchar_t* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    acedSetVar(name, &rb);
}

// The user's pick of the side, object snaps and orthogonal mode off meanwhile.
bool pickSide(const AcGePoint3d& centre, AcGePoint3d& pick) {
    const int osmode = getIntVar(L"OSMODE"), orthomode = getIntVar(L"ORTHOMODE");
    if (osmode != 0) setIntVar(L"OSMODE", 0);
    if (orthomode != 0) setIntVar(L"ORTHOMODE", 0);
    // The prompt works in coordinates of the current UCS while the row is measured in world
    // coordinates, hence the inverse here and the forward transform on the result.
    const AcGePoint3d base = aced::currentUcs().inverse() * centre;
    ads_point basePoint = {base.x, base.y, base.z}, result = {0, 0, 0};
    const int status =
        acedGetPoint(basePoint, L"Zeigen Sie die Seite, an der die Beschriftung angebracht werden soll: ", result);
    // Restored before the status is looked at, so that a cancelled pick also gets the user's
    // settings back.
    if (osmode != 0) setIntVar(L"OSMODE", osmode);
    if (orthomode != 0) setIntVar(L"ORTHOMODE", orthomode);
    if (status != RTNORM) return false;
    pick = aced::currentUcs() * AcGePoint3d(result[0], result[1], result[2]);
    return true;
}

// The new group of the racks with the members of their earlier groups.
AcDbObjectId regroup(const AcDbObjectIdArray& racks) {
    // Exploding the earlier groups collects their members. Racks are filtered out because
    // createRackGroup receives them separately, and duplicates are dropped, so each remaining
    // member is passed on once.
    AcDbObjectIdArray collected;
    for (int i = 0; i < racks.length(); ++i) {
        AcDbObjectId groupId;
        if (findRackGroup(racks[i], groupId)) explodeGroup(groupId, collected);
    }
    AcDbObjectIdArray others;
    for (int i = 0; i < collected.length(); ++i)
        if (!racks.contains(collected[i]) && !others.contains(collected[i])) others.append(collected[i]);
    AcDbObjectId groupId;
    createRackGroup(racks, others, groupId);
    return groupId;
}

void addLabelText(const CString& text, const RackRow& row, const RackLabelPoints& p, double textSize, AcDbObjectId groupId) {
    AcDbDatabase* db = workingDb();
    auto mtext = std::make_unique<AcDbMText>();
    mtext->setDatabaseDefaults(db);
    CString layer;
    if (getMerchandisingValue(kMerchLayerAnno, layer)) {
        AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
        if (table.openStatus() == Acad::eOk && table->has(layer)) mtext->setLayer(layer);
    }
    // Midpoint of the label line; with top-centre attachment the text hangs from it, centred along
    // the row.
    mtext->setLocation(p.p1 + (p.p2 - p.p1) * 0.5);
    mtext->setRotation(row.theta);
    // The solved length carries a sign, but a text width must not.
    mtext->setWidth(std::fabs(row.length));
    mtext->setTextStyle(db->textstyle());
    mtext->setTextHeight(textSize);
    mtext->setContents(text);
    mtext->setAttachment(AcDbMText::kTopCenter);
    const AcDbObjectId id = appendToCurrentSpace(mtext.release());
    if (id.isNull()) return;
    AcDbObjectIdArray ids;
    ids.append(id);
    appendToGroup(groupId, ids);
}

}  // namespace

// Recovers the row's own length and depth from its axis-parallel box. Between 0 and 90 degrees dx
// = length*c + depth*s and dy = length*s + depth*c, solved here for both unknowns. At 30 degrees a
// box of about 9.66 by 6.73 gives length 10 and depth 2. On false, row is only partly filled.
bool measureRackRow(const AcDbExtents& box, double rotation, RackRow& row) {
    AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    lo.z = hi.z = 0.0;
    const double dx = hi.x - lo.x, dy = hi.y - lo.y;
    row.theta = std::fmod(rotation, kRowPi);
    const double s = std::sin(row.theta), c = std::cos(row.theta);
    // At 45 degrees and the like both divisors vanish: the box does not tell length from depth.
    if (std::fabs(c * c - s * s) < 1e-9) return false;
    row.depth = (dy * c - dx * s) / (c * c - s * s);
    row.length = (dy * s - dx * c) / (s * s - c * c);
    row.centre = lo + (hi - lo) * 0.5;
    row.xDir = AcGeVector3d(c, s, 0.0);
    row.yDir = AcGeVector3d(-s, c, 0.0);
    // Origin of the row's local axes. At 90 degrees with depth 2 it lies at lo.x + 2, since yDir
    // then points towards negative x, back across the box.
    row.corner = AcGePoint3d(lo.x + row.depth * s, lo.y, 0.0);
    return true;
}

RackLabelPoints rackLabelPoints(const RackRow& row, const AcGePoint3d& pick, double textSize) {
    AcGePoint3d flat = pick;
    flat.z = 0.0;
    // Signed distance of the pick from the row's centre line; a pick exactly on the line counts as
    // below.
    const double localY = (flat - row.centre).dotProduct(row.yDir);
    const double gap = textSize * 0.25;
    const bool below = localY <= 0.0;
    // Measured from the corner along yDir. With text size 2 and depth 10 the line lies at -0.5
    // below or 12.5 above; the extra text height above leaves room for text hanging from the line.
    // The ticks then end at -2.5 or 14.5.
    const double offset = below ? -gap : row.depth + textSize + gap;
    const double tick = below ? -textSize : textSize;
    RackLabelPoints p;
    p.p1 = row.corner + row.yDir * offset;
    p.p2 = p.p1 + row.xDir * row.length;
    p.p3 = p.p1 + row.yDir * tick;
    p.p4 = p.p2 + row.yDir * tick;
    return p;
}

// ---- The reactor that waits for the typed label ----------------------------------------------

MtextGroupEditorReact::MtextGroupEditorReact(const ads_name lastEntity, AcDbObjectId groupId) : m_groupId(groupId) {
    m_lastEntity[0] = lastEntity[0];
    m_lastEntity[1] = lastEntity[1];
}

MtextGroupEditorReact::~MtextGroupEditorReact() = default;

void MtextGroupEditorReact::commandEnded(const ACHAR* cmdStr) {
    // Other commands that end meanwhile leave the reactor waiting.
    if (cmdStr == nullptr || std::wcscmp(cmdStr, L"MTEXT") != 0) return;
    ads_name next = {0, 0};
    const bool hadEntity = m_lastEntity[0] != 0 || m_lastEntity[1] != 0;
    // The first entity after the remembered one is the candidate. A zero name means there was none
    // before, so the search starts at the drawing's first entity.
    const int status = hadEntity ? acdbEntNext(m_lastEntity, next) : acdbEntNext(nullptr, next);
    AcDbObjectId id;
    if (status == RTNORM && acdbGetObjectId(id, next) == Acad::eOk) {
        bool isMText = false;
        {
            // The inner block closes the text before appendToGroup is given its id.
            AcDbObjectPointer<AcDbMText> mtext(id, AcDb::kForRead);
            isMText = mtext.openStatus() == Acad::eOk;
        }
        if (isMText) {
            AcDbObjectIdArray ids;
            ids.append(id);
            appendToGroup(m_groupId, ids);
        }
    }
    // Deletes this object, so no member may be touched after it. The wait ends here whether or not
    // a text was found.
    removeMtextReactor();
}

void MtextGroupEditorReact::commandCancelled(const ACHAR*) { removeMtextReactor(); }
void MtextGroupEditorReact::commandFailed(const ACHAR*) { removeMtextReactor(); }

MtextGroupEditorReact* pendingMtextReactor() { return g_mtextReactor; }

void removeMtextReactor() {
    MtextGroupEditorReact* reactor = g_mtextReactor;
    if (reactor == nullptr) return;
    // Cleared before the deletion, so that pendingMtextReactor cannot return a dying object.
    g_mtextReactor = nullptr;
    acedEditor->removeReactor(reactor);
    delete reactor;
}

// ---- The label ---------------------------------------------------------------------------------

void labelRackGroup(const CString& text) {
    if (!applyAnnotationSettings()) return;
    AcDbObjectIdArray racks;
    if (selectMvBlockRefs(racks, melvorText(85)) == 0) return;

    AcDbExtents box;
    bool first = true;
    double rotation = 0.0;
    AcDbObjectIdArray opened;
    for (int i = 0; i < racks.length(); ++i) {
        AcDbObjectPointer<AecDbMvBlockRef> rack(racks[i], AcDb::kForRead);
        // A rack that cannot be opened is left out of both group and box; one that opens without
        // giving extents still joins the group.
        if (rack.openStatus() != Acad::eOk) continue;
        if (first) {
            rotation = rack->rotation();
            first = false;
        } else if (std::fabs(rack->rotation() - rotation) > zub::detail::kTolerance) {
            AfxMessageBox(L"The blocks selected do not have the same rotation angle!", MB_OK);
            // Nothing has been regrouped yet, so a refused selection keeps its earlier groups.
            return;
        }
        AcDbExtents extents;
        if (rack->getGeomExtents(extents) == Acad::eOk) box.addExt(extents);
        opened.append(racks[i]);
    }
    if (opened.isEmpty()) return;

    // Done before measuring and picking: the racks stay grouped even if no label follows.
    const AcDbObjectId groupId = regroup(opened);
    RackRow row;
    if (!measureRackRow(box, rotation, row)) {
        AfxMessageBox(L"The rack row cannot be measured at this rotation angle!", MB_OK);
        return;
    }
    AcGePoint3d pick;
    if (!pickSide(row.centre, pick)) return;
    AcDbDatabase* db = workingDb();
    const double textSize = db->textsize();
    const RackLabelPoints p = rackLabelPoints(row, pick, textSize);
    for (const auto& [from, to] : {std::pair{p.p1, p.p3}, std::pair{p.p2, p.p4}}) {
        auto* line = new AcDbLine(from, to);
        line->setDatabaseDefaults(db);
        appendToCurrentSpace(line);
    }
    if (!text.IsEmpty()) {
        addLabelText(text, row, p, textSize, groupId);
        return;
    }
    // The user types the label in the host's MTEXT command, started with place, justification,
    // rotation and width.
    const AcGeMatrix3d toUcs = aced::currentUcs().inverse();
    // The command reads UCS coordinates, so the angle is also taken from the transformed points
    // and not from row.theta.
    AcGePoint3d u1 = toUcs * p.p1, u2 = toUcs * p.p2;
    u1.z = u2.z = 0.0;
    ACHAR angle[ACUT_UNITS_BUFFER] = {};
    acdbAngToS(std::atan2(u2.y - u1.y, u2.x - u1.x), -1, 4, angle);
    ads_name last = {0, 0};
    // Must follow the tick lines; otherwise the reactor would find a tick line as the next entity
    // instead of the typed text.
    acdbEntLast(last);
    // Ends an earlier wait first, as overwriting the pointer would leave that reactor registered
    // with no way to remove it.
    removeMtextReactor();
    g_mtextReactor = new MtextGroupEditorReact(last, groupId);
    acedEditor->addReactor(g_mtextReactor);
    CString command;
    // The points p1 and p2 span the width, and the closing space acts as Enter for the last one.
    command.Format(L"_MTEXT %.4lf,%.4lf _J _TC _ROTATION %s %.4lf,%.4lf ", u1.x, u1.y, angle, u2.x, u2.y);
    // Without a document to type into nothing will end the wait.
    if (acDocManager->sendStringToExecute(acDocManager->curDocument(), command, true, false, true) != Acad::eOk)
        removeMtextReactor();
}

void groupRacksCommand() { labelRackGroup(CString()); }

void groupRacksTextCommand() {
    ads_name picked = {0, 0};
    ads_point at = {0, 0, 0};
    AcDbObjectId id;
    if (acedEntSel(L"\nSelect a text entity (MTEXT or TEXT): ", picked, at) != RTNORM) return;
    if (acdbGetObjectId(id, picked) != Acad::eOk) {
        AfxMessageBox(L"Not a text entity selected!", MB_OK);
        return;
    }
    CString text;
    bool isText = false;
    {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() == Acad::eOk) {
            if (const AcDbText* single = AcDbText::cast(entity.object())) {
                text = single->textStringConst();
                isText = true;
            } else if (const AcDbMText* multi = AcDbMText::cast(entity.object())) {
                // The raw contents, inline format codes included, go unchanged to setContents for
                // the new label.
                text = multi->contentsConst();
                isText = true;
            }
        }
    }
    if (!isText) {
        AfxMessageBox(L"Not a text entity selected!", MB_OK);
        return;
    }
    // The picked entity is closed by now. If its text is empty, the user is asked to type the
    // label as in groupRacksCommand.
    labelRackGroup(text);
}
