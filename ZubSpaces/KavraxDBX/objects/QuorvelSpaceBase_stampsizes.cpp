// The per-scale text height and width factor of a room's or hierarchy node's stamp, as its
// members keep them. The stamp block reads them while it measures itself.
#include "QuorvelSpaceBase.h"

#include <cmath>

#include "detail/ZubTolerance.h"

namespace {

constexpr int kScaleCount = 3;

bool validScale(int reason) { return reason >= 0 && reason < kScaleCount; }

}  // namespace

double QuorvelSpaceBase::getdTexthoehe(eReason reason) const {
    const AcGeDoubleArray heights = getDoubleArrayMember(kStampHeight);
    return validScale(reason) && reason < heights.length() ? heights[reason] : 0.0;
}

void QuorvelSpaceBase::setdTexthoehe(eReason reason, double height) {
    AcGeDoubleArray heights = getDoubleArrayMember(kStampHeight);
    if (!validScale(reason) || reason >= heights.length() || std::abs(heights[reason] - height) < zub::detail::kTolerance) return;
    heights[reason] = height;
    setDoubleArrayMember(kStampHeight, heights);
}

double QuorvelSpaceBase::getdBreitenfaktor(eReason reason) const {
    const AcGeDoubleArray widths = getDoubleArrayMember(kStampWidth);
    return validScale(reason) && reason < widths.length() ? widths[reason] : 0.0;
}

void QuorvelSpaceBase::setdBreitenfaktor(eReason reason, double factor) {
    AcGeDoubleArray widths = getDoubleArrayMember(kStampWidth);
    if (!validScale(reason) || reason >= widths.length()) return;
    widths[reason] = factor;
    setDoubleArrayMember(kStampWidth, widths);
}
