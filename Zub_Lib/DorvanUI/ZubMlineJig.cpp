/*
 * Collects the vertices of a line by dragging a temporary multi-line. createMlineJig repeats the
 * first prompt until it has a point, converts it to world coordinates and starts the jig with it
 * and the width. run() keeps one extra vertex at the end; during each drag() sampler() fetches the
 * cursor point and update() moves that vertex to it. The status that comes back decides whether to
 * go on, step back or end.
 */
#include "ZubMlineJig.h"

#include <algorithm>

#include "AcDbMlineStyle.h"
#include "ZubDocGuards.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedtrans.h"

namespace {

// Kept while the library is loaded: the fence width of the last call and the point the jig
// sampled last.
double g_fenceWidth = 1.0;
AcGePoint3d g_lastSampled;

constexpr double kSmallestWidth = 1e-5;

}  // namespace

void createMlineJig(AcGePoint3dArray& points) {
    ads_point picked = {0, 0, 0};
    for (;;) {
        acutPrintf(L"\nAbstandszaunbreite/<Erster Punkt>:");
        acedInitGet(0, L"Abstandszaun");
        const int rc = acedGetPoint(nullptr, nullptr, picked);
        if (rc == RTNORM) break;
        if (rc == RTCAN || rc == RTERROR) return;
        // Other answers, such as a bare Enter, bring the prompt up again.
        if (rc != RTKWORD) continue;
        acutPrintf(L"\nNeue Breite f\u00fcr Abstandszaun <%.3lf>: ", g_fenceWidth);
        const ads_point origin = {0, 0, 0};
        // Starts as the present width; the stored one changes only when a distance was really
        // entered, so Enter keeps it.
        double width = g_fenceWidth;
        const int distRc = acedGetDist(origin, nullptr, &width);
        if (distRc == RTCAN || distRc == RTERROR) return;
        if (distRc == RTNORM) g_fenceWidth = width;
        // Zero, negative and tiny widths fall back to 1.0, since the width becomes the scale of
        // the multi-line.
        if (g_fenceWidth < kSmallestWidth) g_fenceWidth = 1.0;
    }
    resbuf ucs{}, wcs{};
    // acedTrans reads the short 1 as the user coordinate system and 0 as the world system.
    // acedGetPoint delivers the former.
    ucs.restype = RTSHORT, ucs.resval.rint = 1;
    wcs.restype = RTSHORT, wcs.resval.rint = 0;
    ads_point world = {picked[0], picked[1], picked[2]};
    acedTrans(picked, &ucs, &wcs, 0, world);
    ZubMlineJig jig(AcGePoint3d(world[0], world[1], world[2]), g_fenceWidth);
    jig.run(points);
}

ZubMlineJig::ZubMlineJig(const AcGePoint3d& startPoint, double width) : m_width(width), m_current(startPoint) {}

ZubMlineJig::~ZubMlineJig() { delete m_mline; }

void ZubMlineJig::run(AcGePoint3dArray& points) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr) return;
    const AcDbObjectId style = acdbMlineStyleId(db, L"STANDARD");
    if (style.isNull()) return;
    delete m_mline;
    m_mline = new AcDbMline;
    m_mline->setScale(m_width);
    m_mline->setStyle(style);
    m_mline->setNormal(AcGeVector3d::kZAxis);
    m_mline->appendSeg(m_current);

    // After a step back no vertex is appended: with start, A and cursor vertex, removing the last
    // leaves A, which now follows the cursor.
    bool steppedBack = false;
    for (;;) {
        // The vertex appended here follows the cursor.
        if (!steppedBack) m_mline->appendSeg(m_current);
        steppedBack = false;
        // More than two vertices means that at least one point besides the start is placed and can
        // be taken back.
        if (m_mline->numVertices() > 2) {
            setDispPrompt(L"\nZur\u00fcck/<Nach Punkt>: ");
            setKeywordList(L"Zur\u00fcck  ");
        } else {
            setDispPrompt(L"\nNach Punkt: ");
            setKeywordList(L" ");
        }
        const DragStatus status = drag();
        if (status == kOther) {
            m_mline->removeLastSeg(m_current);
            steppedBack = true;
        } else if (status != kNormal && status != kNoChange) {
            // Enter and cancel both end up here, and the points placed so far are kept in either
            // case.
            break;
        }
    }
    // The last vertex only followed the cursor and is dropped: four vertices give three points,
    // while two (start and cursor) give none.
    const int count = m_mline->numVertices();
    if (count >= 3)
        for (int i = 0; i < count - 1; ++i) points.append(m_mline->vertexAt(i));
    delete m_mline;
    m_mline = nullptr;
}

AcEdJig::DragStatus ZubMlineJig::sampler() {
    // Enter ends the drag as the empty keyword of the lists below does in the host.
    setUserInputControls(static_cast<UserInputControls>(kAccept3dCoordinates | kNullResponseAccepted));
    const int n = std::max(1, m_mline != nullptr ? m_mline->numVertices() : 0);
    setKeywordList(n < 3 ? L" " : L"Zur\u00fcck  ");
    const AcGePoint3d base = m_mline != nullptr ? m_mline->vertexAt(n - 1) : m_current;
    const DragStatus status = acquirePoint(m_current, base);
    if (status == kCancel) return status;
    // The keyword number depends on the list set above: with "Zurück" in it, 1 steps back and 2 is
    // the empty keyword; in the short list the empty keyword is 1.
    if (n > 2) {
        if (status == kKW2) return kNull;
        if (status == kKW1) return kOther;
    } else if (status == kKW1) {
        return kNull;
    }
    // An unmoved cursor is answered with kNoChange, which spares the host an update and redraw.
    // Keyword and other special statuses pass through unchanged.
    if (m_current != g_lastSampled) {
        g_lastSampled = m_current;
        return status;
    }
    return status == kNormal ? kNoChange : status;
}

Adesk::Boolean ZubMlineJig::update() {
    if (m_mline != nullptr && m_mline->numVertices() > 0)
        m_mline->moveVertexAt(m_mline->numVertices() - 1, m_current);
    return Adesk::kTrue;
}

// Stays owned by the jig, and is null before run() and after its drag loop.
AcDbEntity* ZubMlineJig::entity() const { return m_mline; }
