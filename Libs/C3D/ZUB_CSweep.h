// ZUB_CSweep: a cross-section (the profile) carried along a 3D polyline (the sweep line) into one
// polyface mesh, and the faces that fill the sweep's bounding box around it (the envelope).
//
// Rings: with n_s sweep-line points S0 .. S(n_s-1) and n_p profile points there are n_s - 1
// rings of n_p points, point j of ring r at index r * n_p + j. Ring 0 is the profile as stored
// (not moved onto any plane); ring r >= 1 lies in the plane that bisects the corner at S(r) (a
// mitre; at a straight run or a reversal the plane perpendicular to the incoming segment). The
// last sweep-line point gets no ring: it only orients the cut at S(n_s-2). The profile is not
// closed: a closed cross-section repeats its first point at the end. A sweep line whose
// next-to-last point equals its first is closed.
//
// Visibility: a zero flag of sweep-line point k hides the ring outline at ring k, a zero flag of
// profile point j hides the edges along the sweep through point j (the flag of the last
// sweep-line point is not used).
//
// States: invalid (a capacity below 2) or valid; a valid sweep collects points, computes its
// rings once at its first draw (either kind) and can then be drawn any number of times. Points
// added after that are stored but never change the rings.
//
// Limits: point arrays hold at most 1500 points (a larger capacity is reported at construction
// and leaves that array unusable: adding fails, or for the rings the first draw fails); a mesh
// holds at most 999 quads ((n_s - 2)(n_p - 1) of them): a larger sweep fails to draw, with a
// report, and creates nothing.
//
// Every operation gives 1 or 0 and reports a failed step once (C3D_Assert, source CSWEEP);
// full arrays fail without a report. One thread.
#pragma once

#include <functional>
#include <vector>

#include "adsdef.h"

#include "ZUB_CArray3D.h"
#include "ZUB_CPoint3D.h"

class ZUB_CFours;
class ZUB_CMakeBlock;
class ZUB_CPoly3D;

// Exported: construction, destruction, adding points, both DrawProfileFaces and the block form of
// DrawEnvelopeProfileFaces.
class ZUB_CSweep {
public:
    // Capacities below 2 leave the object invalid (reported; the sweep line is tested first).
    // A valid sweep owns an empty host selection set for its envelope.
    DORVAN18_EXPORT ZUB_CSweep(int sweepLineCapacity, int profileCapacity);
    DORVAN18_EXPORT virtual ~ZUB_CSweep();

    ZUB_CSweep(const ZUB_CSweep&) = delete;
    ZUB_CSweep& operator=(const ZUB_CSweep&) = delete;

    // Appends a point with its visibility flag; a point equal to the last one stored (within
    // its tolerance) is not stored again, with result 1. 0 when full.
    DORVAN18_EXPORT int AddPointToSweepLine(ZUB_CPoint3D& point, int visible);
    // The same, storing equal consecutive points too.
    DORVAN18_EXPORT int AddPointToProfile(ZUB_CPoint3D& point, int visible);

    // The swept body as one polyface mesh in model space on the layer (colour -1: by layer).
    // Edges between faces meeting at less than `smoothing` radians are hidden.
    DORVAN18_EXPORT int DrawProfileFaces(const wchar_t* layer, int colour, double smoothing);
    // The same as a record of the block being built.
    DORVAN18_EXPORT int DrawProfileFaces(const wchar_t* layer, int colour, ZUB_CMakeBlock& block, double smoothing);

    // Fills the two side planes of the sweep's bounding box that are normal to y (largest y,
    // then smallest y) between the path of the profile point lying there (the longest one) and
    // the border of the side's rectangle: one polyface mesh per stretch of path between touches
    // of the border, on the layer in model space, all of them gathered in the envelope selection
    // set (which each call replaces). The sweep line must lie in a plane of constant y;
    // hideEdges not 0 hides every edge. A flat sweep (both sides at the same y) fills its one
    // side once. 1 when both sides were filled; otherwise 0: the rings cannot be computed or
    // read, a side has no profile point at its y or one whose path leaves it (reported; the
    // passes end there), a step inside a side fails (that side ends, the other is still
    // filled), or the meshes cannot be gathered. The meshes made stay in the drawing and the
    // set. The block is carried for the callers' sake and not used.
    DORVAN18_EXPORT int DrawEnvelopeProfileFaces(const wchar_t* layer, int colour, ZUB_CMakeBlock& block,
                                                 int hideEdges);
    int DrawEnvelopeProfileFaces(const wchar_t* layer, int colour, int hideEdges);
    // The name of the envelope selection set (owned by the sweep): 1; invalid sweep: 0.
    int GetEnvelopeSelectionSet(ads_name set);

private:
    // Computes the rings: 1 or 0.
    [[nodiscard]] int CalculateSweep();
    // Makes sure the rings exist: 1, or 0 (reported) for an invalid sweep or a failed
    // computation.
    [[nodiscard]] int RingsReady(int line);
    // Worker of both DrawProfileFaces: builds the quads over the rings, hides the smooth edges
    // and hands them to `create`, which makes the mesh and yields 1 or 0.
    [[nodiscard]] int DrawQuads(double smoothing, const std::function<int(ZUB_CFours&)>& create);

    // Envelope steps (ZUB_CSweep_envelope.cpp). `pass` 0 is the side at max.y, 1 at min.y.
    [[nodiscard]] int FindEnvelopeProfilePoint(double y);
    [[nodiscard]] int FindBorderRing(int j, int start, int step, int mode, const ZUB_CPoint3D& min,
                                     const ZUB_CPoint3D& max);
    [[nodiscard]] int GetEnvelopeCutPoint(int j, int ring, int pass, const ZUB_CPoint3D& min,
                                          const ZUB_CPoint3D& max, ZUB_CPoint3D& point);
    [[nodiscard]] int IsPointOnEnvelopeBorder(const ZUB_CPoint3D& point, const ZUB_CPoint3D& min,
                                              const ZUB_CPoint3D& max, int pass) const;
    int DrawEnvelopeSide(int pass, int j, const ZUB_CPoint3D& min, const ZUB_CPoint3D& max, const wchar_t* layer,
                         int colour, ads_name sideSet, int hideEdges);
    [[nodiscard]] int CreateEnvelopeFaceMesh(ZUB_CPoly3D& polygon, const wchar_t* layer, int colour,
                                             int hideEdges);
    // Ring point j of ring r.
    [[nodiscard]] int ReadRingPoint(int j, int r, ZUB_CPoint3D& point);

    int sweepLinePresent = 0;
    int profilePresent = 0;
    int computed = 0;
    int sweepLineCount = 0;
    int profileCount = 0;
    ZUB_CArray3D sweepLine;
    ZUB_CArray3D profile;
    ZUB_CArray3D ringPoints;
    std::vector<int> profileFlags;
    std::vector<int> sweepLineFlags;
    ads_name envelopeSet = {0, 0};
    int valid = 0;
    // The counts the rings were computed from: points added later are not swept.
    int ringSweepLineCount = 0;
    int ringProfileCount = 0;

    friend class ZUB_CSweepTestAccess;  // lets the tests read the rings
};
