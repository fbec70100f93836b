// The room-outline library's graph: its state, nodes, segments and the handle lists of the wall
// entities they are made of, and the reading and editing of wall entities. Used within the
// library.
#pragma once

#include <ctime>

#include "AcGePoint2d.h"
#include "RoomLib.h"
#include "adsdef.h"

namespace roomlib {

// The tolerance of point comparisons, on x and on y separately.
inline constexpr double kPointTol = 0.005;
// Walls of this length or less are not joined, and are face pieces for step 3.
inline constexpr double kShortWall = 0.49;
// The area that no accepted outline reaches.
inline constexpr double kAreaLimit = 9999999.99;

struct State {
    outline_node* nodes = nullptr;
    outline_segment* segments = nullptr;
    closed_polyline candidate;
    std::time_t deadline = 0;
    int abort = 0;
};
State& state();

// The first item of the entity data with the group code; null when there is none.
const resbuf* group(const resbuf* data, int code);

bool samePoint(const AcGePoint2d& p, const AcGePoint2d& q);
AcGePoint2d pointOf(const outline_node* node);
AcGePoint2d startOf(const outline_segment* s);
AcGePoint2d endOf(const outline_segment* s);

// Nodes.
outline_node* HoleKnoten(const AcGePoint2d& point);
void GibKnotenFrei(outline_node* node);

// Segments, pushed at the head of the list.
outline_segment* NeuesSegment(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, int hasHeights,
                              double elevation, double thickness, int processed, const hanlist* handles);
outline_segment* NeuesBogensegment(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, double elevation,
                                   double thickness, const hanlist* handles);
void SegmentEntfernen(outline_segment*& segment);
void SegmentNeuBegrenzen(outline_segment* segment, const AcGePoint2d& newStart, const AcGePoint2d& newEnd,
                         int processed, const outline_segment* other);
bool GleicheHoehen(const outline_segment* a, const outline_segment* b);
double SegmentLaenge(const outline_segment* s);
// The graph freed: segments with their handle lists, and the nodes.
void freeGraph();

// Handle lists.
hanlist* copyHandles(const hanlist* list);
void HandlesVereinigen(outline_segment* added, outline_segment* partner);
int HandlesVerketten(outline_segment* segment, const AcGePoint2d& from);
int HandlesTeilen(outline_segment* segment, const AcGePoint2d& p, hanlist** head);

// Wall entities.
// The end points of the wall entity of a handle, from its data (a lightweight polyline from the
// database). 5100 or -5001, not reported.
int wallEnds(const ACHAR* handle, AcGePoint2d& start, AcGePoint2d& end);
int WandLesen(const resbuf* data, AcGePoint2d& start, AcGePoint2d& end, double& thickness, double& elevation,
              ACHAR* handle, double& bulge);
int BogenInPolylinie(resbuf** data);
int WandKopieren(const ads_name templ, const AcGePoint2d& p1, const AcGePoint2d& p2, ACHAR* handle);
int WandEndpunktSetzen(const ads_name entity, bool start, const AcGePoint2d& point);

}  // namespace roomlib
