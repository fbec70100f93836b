#include "ZUB_CArc.h"

#include <cmath>
#include <cwchar>
#include <numbers>

#include "acutgeom.h"

#include "ZUB_CPoly3D.h"
#include "ZUB_CStrLine3D.h"
#include "detail/C3DConstants.h"
#include "detail/ZubBulgeArc.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CARC";

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Quarter points of a flattened arc: compared with this tolerance; a regular point closer than
// this share of the sweep (in angle) to a quarter point just written is dropped.
constexpr double kQuarterEps = 1e-6;
constexpr double kQuarterSkipShare = 0.05;
// Two angles closer than this have no quarter angle between them.
constexpr double kQuarterMinStep = 1e-4;

// The quarter angle passed on the way from `previous` to `a` (counter-clockwise), if any.
bool QuadrantAngleBetween(double previous, double a, double& quarter) {
    if (std::fabs(a - previous) < kQuarterMinStep) return false;
    for (const double q : {kPi / 2.0, kPi, 3.0 * kPi / 2.0}) {
        if (previous < q && q < a) {
            quarter = q;
            return true;
        }
    }
    if (previous > 3.0 * kPi / 2.0 && previous < kTwoPi && a > 0.0 && a < kPi / 2.0) {
        quarter = 0.0;
        return true;
    }
    return false;
}

void toAds(const ZUB_CPoint3D& p, ads_point out) { p.GetAdsPoint(out); }

}  // namespace

ZUB_CArc::ZUB_CArc() = default;

ZUB_CArc::ZUB_CArc(const ZUB_CPoint3D& c, double r, double start, double end)
    : ZUB_CCircle(r, c), startAngle(start), endAngle(end), startSet(1), endSet(1) {}

ZUB_CArc::ZUB_CArc(const ZUB_CPoint3D& start, const ZUB_CPoint3D& end, double bulge) {
    SetArcFromBulge(start, end, bulge);  // a failure leaves every flag 0
}

ZUB_CArc::~ZUB_CArc() = default;

void ZUB_CArc::SetStartAngle(double angle) {
    startAngle = angle;
    startSet = 1;
}

void ZUB_CArc::SetEndAngle(double angle) {
    endAngle = angle;
    endSet = 1;
}

int ZUB_CArc::GetStartPoint(ZUB_CPoint3D& out) const {
    if (!startSet) {
        C3D_Message(kMsgStartNotSet);
        return 0;
    }
    return GetPointAtAngle(out, startAngle);
}

int ZUB_CArc::GetEndPoint(ZUB_CPoint3D& out) const {
    if (!endSet) {
        C3D_Message(kMsgEndNotSet);
        return 0;
    }
    return GetPointAtAngle(out, endAngle);
}

int ZUB_CArc::ArcCenterPoint(ZUB_CPoint3D& out) const {
    if (!startSet) {
        C3D_Message(kMsgStartNotSet);
        return 0;
    }
    if (!endSet) {
        C3D_Message(kMsgEndNotSet);
        return 0;
    }
    // Equal angles count as a full turn.
    const double sweep = endAngle > startAngle ? endAngle - startAngle : endAngle + kTwoPi - startAngle;
    double middle = startAngle + sweep / 2.0;
    if (middle > kTwoPi) middle -= kTwoPi;
    return GetPointAtAngle(out, middle);
}

int ZUB_CArc::IsPointOnArc(const ZUB_CPoint3D& p) const {
    if (!startSet || !endSet) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (!IsPointOnCircle(p)) return 0;
    const double a = AngleForTwoPoints(centre, p);
    if (endAngle > startAngle) return startAngle <= a && a <= endAngle ? 1 : 0;
    return (startAngle <= a && a <= kTwoPi) || (0.0 <= a && a <= endAngle) ? 1 : 0;
}

int ZUB_CArc::InterArcStrNoInside(const ZUB_CStrLine3D& line, ZUB_CPoint3D& p1, ZUB_CPoint3D& p2) {
    if (!startSet || !endSet) return 0;
    if (!InterCircleStrNoInside(line, p1, p2)) return 0;
    if (!IsPointOnArc(p1)) p1 = zeroPoint;
    if (!IsPointOnArc(p2)) p2 = zeroPoint;
    return !IsPointZero(p1) || !IsPointZero(p2) ? 1 : 0;
}

int ZUB_CArc::SetArcFromBulge(const ZUB_CPoint3D& start, const ZUB_CPoint3D& end, double bulge) {
    if (std::fabs(bulge) < kZero) return 0;
    // Worked in the XY plane at the height of the start point.
    const ZUB_CPoint3D flatEnd(end.GetX(), end.GetY(), start.GetZ(), end.GetEps());
    ads_point s;
    ads_point e;
    toAds(start, s);
    toAds(flatEnd, e);
    const auto arc = zub::detail::bulgeArc(s[0], s[1], e[0], e[1], bulge);
    if (!arc) return 0;
    const ads_point c = {arc->x, arc->y, s[2]};

    SetPoint(c);
    SetRadius(acutDistance(c, s));
    double first = acutAngle(c, s);
    double second = acutAngle(c, e);
    // A clockwise segment is kept as the counter-clockwise arc from its end to its start.
    if (bulge < 0.0) std::swap(first, second);
    SetStartAngle(first);
    SetEndAngle(second);
    return 1;
}

int ZUB_CArc::ChangeArcToPolyline(ZUB_CPoly3D& out, int direction, double sweep, int segments) {
    if (!radiusSet) {
        C3D_Message(kMsgRadiusNotSet);
        return 0;
    }
    ZUB_CPoint3D middle;
    ZUB_CPoint3D first;
    ZUB_CPoint3D lastPoint;
    if (!centreSet || !ArcCenterPoint(middle) || !GetStartPoint(first) || !GetEndPoint(lastPoint)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const int perCircle = segments != 0 ? segments : GetDefaultSegmentCount();
    if (perCircle < 1) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // n + 1 regular points and up to four quarter points must fit a polyline.
    const double steps = std::trunc(sweep * perCircle / kTwoPi);
    if (!(steps >= 0.0) || steps + 6.0 > static_cast<double>(kMaxArraySlots)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const int n = static_cast<int>(steps) + 1;
    ZUB_CPoly3D poly(static_cast<unsigned int>(n + 5));
    ZUB_CPoint3D quarterPoint(kQuarterEps);
    const double skip = kQuarterSkipShare * sweep;
    unsigned int k = 0;
    double previous = startAngle;
    for (int i = 0; i <= n; ++i) {
        double a = i == 0 ? startAngle : i == n ? endAngle : startAngle + sweep * i / n;
        if (a >= kTwoPi) a -= kTwoPi;
        double quarter = 0.0;
        const bool quarterWritten = QuadrantAngleBetween(previous, a, quarter);
        if (quarterWritten) {
            if (!GetPointAtAngle(quarterPoint, quarter) || !poly.WritePoint(quarterPoint, k)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            ++k;
            previous = quarter;
            if (std::fabs(a - quarter) < skip) continue;  // too close to the quarter point
        }
        ZUB_CPoint3D p;
        if (!GetPointAtAngle(p, a)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        if (quarterWritten && p == quarterPoint) continue;
        if (!poly.WritePoint(p, k)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        ++k;
        previous = a;
    }
    if (direction != 0) {
        out = poly;
        return 1;
    }
    // Clockwise: the same points from the end back to the start.
    ZUB_CPoly3D reversed(static_cast<unsigned int>(n + 5));
    for (unsigned int i = 0; i < k; ++i) {
        ZUB_CPoint3D p;
        if (!poly.ReadPoint(p, k - 1 - i) || !reversed.WritePoint(p, i)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    }
    out = reversed;
    return 1;
}

double BulgeToAngle(double bulge) { return 4.0 * std::atan(bulge); }
