/*
 * Distributes the collected blocks over area groups, seen in plan. A counted block goes whole to
 * the first group with a ring around its position; a metered one gets an assignment for each group
 * that holds part of its meter lines, until one group holds them all. The blocks must have been
 * collected before, and results are appended to them, so a second run over the same blocks adds to
 * the first.
 */
#include "MelvorFurnitureAssign.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The meter length within this of the whole counts as complete: later groups get nothing.
constexpr double kCompleteTolerance = 0.001;

AcGePoint2d planar(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// The length from s over the intersection points to e (ordered by their distance from s) of the
// steps whose midpoint lies strictly inside the ring.
double piecewiseLength(const AecGeRing& ring, const AcGePoint2d& s, const AcGePoint2d& e,
                       std::vector<AcGePoint2d> points) {
    // Exchange sort: points at equal distance keep their order.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            if (points[i].distanceTo(s) > points[i + 1].distanceTo(s)) {
                std::swap(points[i], points[i + 1]);
                exchanged = true;
            }
    }
    // Consecutive points have no crossing between them, so the midpoint speaks for the whole step.
    // From x = 0 to 10 with crossings at 2 and 6 the midpoints are 1, 4 and 8; if only 4 is
    // inside, the length is 4. A step along the ring's edge adds nothing.
    points.insert(points.begin(), s);
    points.push_back(e);
    double length = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const AcGePoint2d& a = points[i];
        const AcGePoint2d& b = points[i + 1];
        const AcGePoint2d mid(0.5 * (a.x + b.x), 0.5 * (a.y + b.y));
        if (ring.pointLocation(mid) == kAecGeInside) length += a.distanceTo(b);
    }
    return length;
}

bool insideOrOn(AecGePointLocation location) { return location == kAecGeInside || location == kAecGeOnBoundary; }

}  // namespace

double meterLengthInsideRing(const CBlockObject& block, const AecGeRing& ring) {
    double sum = 0.0;
    for (std::size_t i = 0; i < block.m_meterStarts.size() && i < block.m_meterEnds.size(); ++i) {
        AcGePoint2d p1 = planar(block.m_meterStarts[i]), p2 = planar(block.m_meterEnds[i]);
        const std::vector<AcGePoint2d> points = ring.intersectWith(AecGeRingSeg(p1, p2));
        const AecGePointLocation l1 = ring.pointLocation(p1), l2 = ring.pointLocation(p2);
        // Even with both ends inside or on the ring, a line can leave a concave ring in between,
        // so crossings still call for the stepwise length.
        if (insideOrOn(l1) && insideOrOn(l2)) {
            sum += points.empty() ? p1.distanceTo(p2) : piecewiseLength(ring, p1, p2, points);
        } else if ((l1 == kAecGeInside || l2 == kAecGeInside) && !points.empty()) {
            if (l1 != kAecGeInside) std::swap(p1, p2);
            sum += piecewiseLength(ring, p1, p2, points);
        } else if (!points.empty()) {
            // With neither end strictly inside, the line may still pass through the ring.
            sum += piecewiseLength(ring, p1, p2, points);
        }
    }
    return sum;
}

void assignBlockToAreaGroups(CBlockObject& block, CObList& groups, bool applyFactor) {
    const AcGePoint2d p = planar(block.m_position);
    bool complete = false;
    for (POSITION pos = groups.GetHeadPosition(); pos != nullptr;) {
        const auto* group = static_cast<const CFlaechenGruppe*>(groups.GetNext(pos));
        double sum = 0.0;
        for (const AecGeRing& ring : group->m_rings) {
            if (block.m_metered) {
                sum += meterLengthInsideRing(block, ring);
                // The sum starts anew for each group, so only a group that holds the whole length
                // alone ends the search. A length of 5 split 3 and 2 gives two assignments with
                // shares 0.6 and 0.4.
                if (std::abs(sum - block.m_totalMeterLength) < kCompleteTolerance) {
                    complete = true;
                    break;
                }
            } else if (ring.pointLocation(p) == kAecGeInside) {
                complete = true;
                break;
            }
        }
        if (!block.m_metered && complete) {
            block.m_assignmentCount = 1;
            block.m_mainGroupName = group->m_name;
            block.m_mainGroupColor = group->m_groupColor;
            CFlaechenZuordnung assignment;
            assignment.m_groupName = group->m_name;
            assignment.m_groupColor = group->m_groupColor;
            assignment.m_length = block.m_totalMeterLength;
            assignment.m_share = 1.0;
            block.m_assignments.push_back(assignment);
            return;
        }
        // This also keeps a metered block without meter lines from a division by its zero total
        // length.
        if (sum > 0.0) {
            ++block.m_assignmentCount;
            CFlaechenZuordnung assignment;
            assignment.m_groupName = group->m_name;
            assignment.m_groupColor = group->m_groupColor;
            assignment.m_length = sum;
            assignment.m_share = sum / block.m_totalMeterLength;
            block.m_assignments.push_back(assignment);
            if (complete) break;
        }
    }
    // A counted block gets here only when no ring held its position, and stays without an
    // assignment.
    if (!block.m_metered) return;
    // Only a greater length replaces the main group, so on a tie the earlier group wins.
    double longest = 0.0;
    for (const CFlaechenZuordnung& assignment : block.m_assignments)
        if (assignment.m_length > longest) {
            longest = assignment.m_length;
            block.m_mainGroupName = assignment.m_groupName;
            block.m_mainGroupColor = assignment.m_groupColor;
        }
    // The factor comes last and changes the lengths only: with factor 2 a length of 3 becomes 6
    // while its share stays 0.6.
    if (block.m_hasFactor && applyFactor)
        for (CFlaechenZuordnung& assignment : block.m_assignments) assignment.m_length *= block.m_factor;
}

// The casts are unchecked: groups must hold nothing but CFlaechenGruppe objects.
void assignBlocksToAreaGroups(CObList& groups, bool applyFactor) {
    CBlockList& blocks = furnitureBlockList();
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;)
        assignBlockToAreaGroups(*static_cast<CBlockObject*>(blocks.GetNext(pos)), groups, applyFactor);
}
