// acedEntSel, acedNEntSel and acedNEntSelP over the picks of aced/picks.h.
#include <string>

#include "aced/input.h"
#include "aced/picks.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedtrans.h"
#include "ads_detail.h"

namespace {

constexpr const ACHAR* kDefaultPrompt = L"\nSelect object: ";
constexpr std::wstring_view kExpectsOne = L"*Invalid selection*\nExpects a single object.";

struct Picked {
    aced::picks::Hit hit;
    AcGePoint3d ucsPoint;
};

// What a pick found, for the pick's kind: a main entity, or the nested entity.
std::optional<Picked> pickAt(const AcGePoint3d& ucsPoint, bool nested) {
    auto hit = aced::picks::entityAt(ucsPoint, nested);
    if (!hit) return std::nullopt;
    return Picked{*hit, ucsPoint};
}

// Takes the entity a handle names, with no pick point of its own, so a representative point stands
// in for one. It yields a value even when that point is missing, so a handle that resolves does
// not end as a failed pick. hit.toWorld and hit.containers are not set here and keep their
// defaults.
std::optional<Picked> pickHandle(AcDbObjectId id, bool nested) {
    if (!nested) {
        // A plain pick reports main entities, so a part is replaced by its owner; a nested pick
        // keeps the part itself.
        if (const AcDbObjectId owner = aced::ads::partOwner(id); !owner.isNull()) id = owner;
    }
    const auto world = aced::picks::representativePoint(id);
    Picked picked;
    picked.hit.entity = id;
    picked.hit.point = world ? *world : AcGePoint3d::kOrigin;
    // The representative point is in world coordinates while callers hand out current UCS
    // coordinates, hence the inverse.
    picked.ucsPoint = aced::currentUcs().inverse() * picked.hit.point;
    return picked;
}

// One pick from the input: RTNORM with picked set, RTKWORD, RTCAN or RTERROR (ERRNO set).
int ask(const ACHAR* prompt, bool nested, std::optional<Picked>& picked) {
    // Taken once ahead of the loop, so a question repeated after a refusal is held to the same
    // flags and keywords.
    const aced::input::Restrictions r = aced::input::takeRestrictions();
    const std::wstring_view text = prompt != nullptr ? prompt : kDefaultPrompt;
    for (;;) {
        const aced::input::Answer a = aced::input::take(text);
        if (a.kind == aced::input::Answer::Kind::Cancel) return RTCAN;
        if (a.kind == aced::input::Answer::Kind::Empty) {
            // With RSG_NONULL an empty answer is refused and asked again; without it ERRNO tells
            // the caller that nothing was entered rather than that a pick missed.
            if ((r.flags & RSG_NONULL) != 0) {
                aced::input::refuse(a, kExpectsOne);
                continue;
            }
            aced::ads::setErrno(AdsErrno::kNullResponse);
            return RTERROR;
        }
        // The order of these tests decides what an answer means: handle token, point, keyword,
        // then free text. A keyword that also reads as a point is therefore taken as a point.
        if (aced::picks::looksLikeHandleToken(a.text)) {
            const auto id = aced::picks::entityOfHandleToken(a.text);
            if (id) picked = pickHandle(*id, nested);
        } else if (const auto point = aced::picks::parsePoint(a.text)) {
            // The typed point is in the UCS and the last point is stored in world coordinates. It
            // is set before the pick, so a pick that finds nothing still moves it.
            aced::input::setLastPoint(aced::currentUcs() * *point);
            picked = pickAt(*point, nested);
        } else if (auto keyword = r.keywords.match(a.text)) {
            aced::input::setKeywordResult(*keyword);
            return RTKWORD;
        } else if ((r.flags & RSG_OTHER) != 0) {
            aced::input::setKeywordResult(a.text);
            return RTKWORD;
        } else {
            aced::input::refuse(a, kExpectsOne);
            continue;
        }
        // Reached with picked empty when the handle named no entity or no entity lay at the point.
        // This relies on callers passing an empty optional.
        if (!picked) {
            aced::ads::setErrno(AdsErrno::kPickFailed);
            return RTERROR;
        }
        return RTNORM;
    }
}

void toAds(const AcGePoint3d& p, ads_point out) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// Links one RTENAME node per container in the order given and returns the head, or null for no
// containers. The list passes to the caller of the pick function, who releases it.
resbuf* containerChain(const std::vector<AcDbObjectId>& containers) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (AcDbObjectId id : containers) {
        resbuf* node = acutNewRb(RTENAME);
        if (node == nullptr) break;
        aced::ads::setName(node->resval.rlname, id);
        (head == nullptr ? head : tail->rbnext) = node;
        tail = node;
    }
    return head;
}

int nestedPick(const ACHAR* str, ads_name entres, ads_point ptres, bool usePoint, AcGeMatrix3d& toWorld,
               resbuf** refstkres) {
    // Cleared before anything can fail, so an unsuccessful call leaves a null list and not a stale
    // pointer.
    if (refstkres != nullptr) *refstkres = nullptr;
    if (entres == nullptr || ptres == nullptr) return RTERROR;
    std::optional<Picked> picked;
    // Here ptres is input as well as output: its UCS point is picked directly, with no prompt and
    // no keywords.
    if (usePoint) {
        picked = pickAt(AcGePoint3d(ptres[0], ptres[1], ptres[2]), true);
        if (!picked) {
            aced::ads::setErrno(AdsErrno::kPickFailed);
            return RTERROR;
        }
    } else if (const int rc = ask(str, true, picked); rc != RTNORM) {
        return rc;
    }
    aced::ads::setName(entres, picked->hit.entity);
    toAds(picked->ucsPoint, ptres);
    toWorld = picked->hit.toWorld;
    if (refstkres != nullptr) *refstkres = containerChain(picked->hit.containers);
    return RTNORM;
}

}  // namespace

int acedEntSel(const ACHAR* str, ads_name entres, ads_point ptres) {
    // Checked before asking, so a call without room for the result uses up no input.
    if (entres == nullptr || ptres == nullptr) return RTERROR;
    std::optional<Picked> picked;
    if (const int rc = ask(str, false, picked); rc != RTNORM) return rc;
    aced::ads::setName(entres, picked->hit.entity);
    toAds(picked->ucsPoint, ptres);
    return RTNORM;
}

int acedNEntSel(const ACHAR* str, ads_name entres, ads_point ptres, ads_point xformres[4], resbuf** refstkres) {
    AcGeMatrix3d m;
    const int rc = nestedPick(str, entres, ptres, false, m, refstkres);
    if (rc != RTNORM || xformres == nullptr) return rc;
    // The matrix is stored transposed, as four points: the three axis columns, then the
    // translation. A move by (5,0,0) ends up in xformres[3]; the constant bottom row is dropped.
    for (int axis = 0; axis < 4; ++axis)
        for (int row = 0; row < 3; ++row) xformres[axis][row] = m(row, axis);
    return rc;
}

int acedNEntSelP(const ACHAR* str, ads_name entres, ads_point ptres, int pickflag, ads_matrix xformres,
                 resbuf** refstkres) {
    AcGeMatrix3d m;
    const int rc = nestedPick(str, entres, ptres, pickflag != 0, m, refstkres);
    if (rc != RTNORM || xformres == nullptr) return rc;
    // Unlike acedNEntSel this keeps the full matrix in row and column order, so a move by 5 along
    // x is in xformres[0][3].
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) xformres[row][col] = m(row, col);
    return rc;
}
