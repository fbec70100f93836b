/*
 * Runs a jig as one sample and at most one update, with its answers taken from the acedGet input
 * functions. drag() calls sampler(), which a derived jig writes around acquirePoint or
 * acquireDist; their DragStatus goes back through drag(), and append() puts the finished entity
 * into the current space. The prompt, keyword list and control bits are read from the members at
 * each acquire call, so they must be set before it. The base sampler, update and entity do
 * nothing.
 */
#include "AcEdJig.h"

#include <sstream>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "acedinput.h"
#include "acedtrans.h"
#include "adscodes.h"
#include "win/text.h"

ACRX_CONS_DEFINE_MEMBERS(AcEdJig, AcRxObject, 0)

namespace {
struct RegisterJig {
    RegisterJig() { AcEdJig::rxInit(); }
} registerJig;
}  // namespace

AcEdJig::AcEdJig() = default;
AcEdJig::~AcEdJig() = default;

// A keyword, null or cancelled answer skips update(), so the entity keeps its last state; what
// update() returns is not looked at.
AcEdJig::DragStatus AcEdJig::drag() {
    const DragStatus status = sampler();
    if (status == kNormal) update();
    return status;
}

AcEdJig::DragStatus AcEdJig::sampler() { return kNoChange; }
Adesk::Boolean AcEdJig::update() { return Adesk::kTrue; }
AcDbEntity* AcEdJig::entity() const { return nullptr; }

// Turns a keyword into kKW1 plus its place in the list. Names after "_" are the global ones and
// win when there are some: with "Oui Non _ Yes No" the answer "No" gives kKW1 + 1. Past the ninth
// name, or for an unlisted word, the result is kCancel, while m_keyword still holds the text.
AcEdJig::DragStatus AcEdJig::keywordStatus(const ACHAR* keyword) {
    m_keyword = keyword;
    std::wistringstream words(m_keywords);
    std::vector<std::wstring> locals, globals;
    bool global = false;
    for (std::wstring w; words >> w;) {
        if (w == L"_") { global = true; continue; }
        // Only the part before a comma counts as the name: "Yes,Y" is kept as "Yes".
        const std::wstring name = w.substr(0, w.find(L','));
        (global ? globals : locals).push_back(name);
    }
    const std::vector<std::wstring>& names = globals.empty() ? locals : globals;
    for (std::size_t i = 0; i < names.size() && i < 9; ++i)
        if (win::equalNoCase(names[i], keyword)) return static_cast<DragStatus>(kKW1 + static_cast<int>(i));
    return kCancel;
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point) {
    int flags = 0;
    if (!(m_controls & kNullResponseAccepted)) flags |= RSG_NONULL;
    if (m_controls & kAcceptOtherInputString) flags |= RSG_OTHER;
    acedInitGet(flags, m_keywords.c_str());
    ads_point p = {0, 0, 0};
    const int rc = acedGetPoint(nullptr, m_prompt.c_str(), p);
    if (rc == RTNONE) return kNull;
    if (rc == RTKWORD) {
        ACHAR keyword[ACED_MAX_INPUT] = {};
        acedGetInput(keyword);
        return keywordStatus(keyword);
    }
    if (rc != RTNORM) return kCancel;
    // The picked point is in the current UCS (code 1) and the jig works in WCS (code 0). The
    // caller's point is written on this path only.
    resbuf ucs{}, wcs{};
    ucs.restype = RTSHORT, ucs.resval.rint = 1;
    wcs.restype = RTSHORT, wcs.resval.rint = 0;
    ads_point w = {p[0], p[1], p[2]};
    acedTrans(p, &ucs, &wcs, 0, w);
    point.set(w[0], w[1], w[2]);
    return kNormal;
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point, const AcGePoint3d&) { return acquirePoint(point); }

AcEdJig::DragStatus AcEdJig::acquireDist(double& distance) {
    acedInitGet(m_controls & kNullResponseAccepted ? 0 : RSG_NONULL, m_keywords.c_str());
    const int rc = acedGetDist(nullptr, m_prompt.c_str(), &distance);
    if (rc == RTNONE) return kNull;
    if (rc == RTKWORD) {
        ACHAR keyword[ACED_MAX_INPUT] = {};
        acedGetInput(keyword);
        return keywordStatus(keyword);
    }
    return rc == RTNORM ? kNormal : kCancel;
}

AcDbObjectId AcEdJig::append() {
    AcDbEntity* ent = entity();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (ent == nullptr || db == nullptr) return {};
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) return {};
    AcDbObjectId id;
    // Closed only once the space has taken it; after a failed append the entity is left as it was
    // for the caller.
    if (space->appendAcDbEntity(id, ent) == Acad::eOk) ent->close();
    space->close();
    return id;
}
