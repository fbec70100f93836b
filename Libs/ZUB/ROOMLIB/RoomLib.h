// The room-outline library: wall lines of the older element model (LINE, ARC, POLYLINE and
// LWPOLYLINE entities on wall layers) become a planar graph of wall segments, in which the closed
// room outlines are searched; the outlines are written as closed polylines and threaded into
// room lists, and open wall ends are marked with a gap block.
//
// A run, in this order: InitROOMLIB; OpenROOMLIB with the time limit; SCHRITT1Verlaengern,
// SCHRITT2Verschneiden, SCHRITT3Stutzen; optionally PruefeAufEndpunkte; SCHRITT4Backtracking;
// for each outline i below the count VertexOrdnungPruefen, WritePolyline and CreateRaumlist on
// gPolylines[i]; finally SCHRITT5Freigeben. DeletePolylines clears an earlier run's results.
//
// Points are compared with 0.005 on x and y separately. Results are the ADS status codes (5100
// success, -5001 failure) unless stated. Failures are reported once to the internal-error log.
// The outline records of gPolylines belong to the library: step 1 makes them, step 5 and
// InitROOMLIB free them. The state is global: main thread only, one drawing at a time.
#pragma once

#include <cstdint>
#include <ctime>

#include "AcGePoint2d.h"
#include "MyHandleList.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbEntity;
class ArchLayerConfig;

inline constexpr int kRoomLibMaxOutlines = 150;
inline constexpr int kRoomLibMaxEdges = 150;

// An end point shared by segments.
struct outline_node {
    double x = 0.0, y = 0.0;
    std::int32_t useCount = 0;  // segment ends that refer to the node
    std::int32_t visited = 0;   // set while the search passes through the node
    std::int32_t blocked = 0;   // on a found outline, or no outline was found from it
    outline_node* next = nullptr;
};

// One wall segment.
struct outline_segment {
    std::int32_t kind = 1;  // 1 straight, 4 bulged
    outline_node* start = nullptr;
    outline_node* end = nullptr;
    double elevation = 0.0, thickness = 0.0;
    double a = 0.0, b = 0.0, c = 0.0;  // a*x + b*y + c = 0, straight segments only
    double length = 0.0;               // straight segments only
    double bulge = 0.0;
    std::int32_t hasHeights = 0;
    std::int32_t processed = 0;
    std::int32_t startConnected = 0, endConnected = 0;
    hanlist* handles = nullptr;  // the wall entities along the segment from its start
    outline_segment* next = nullptr;
};

struct outline_edge {
    outline_segment* segment = nullptr;
    std::int32_t reversed = 0;  // 1 when the outline runs from the segment's end to its start
};

// A room outline; the first edge with a null segment ends the list.
struct closed_polyline {
    double area = 0.0;  // signed, positive anticlockwise
    double perimeter = 0.0;
    double elevation = 0.0;
    double thickness = 0.0;
    outline_edge edges[kRoomLibMaxEdges];
};

// The outlines found by step 4, and their count.
extern DORVAN18_EXPORT closed_polyline* gPolylines[kRoomLibMaxOutlines];
extern DORVAN18_EXPORT std::int32_t gRoomCount;

// ---- Set-up --------------------------------------------------------------------------------------

// Starts a run: frees what an earlier run left (graph and outline records), deadline 0, count 0.
DORVAN18_EXPORT void InitROOMLIB();
// The deadline of the search, seconds on the scale of the C library's time function.
DORVAN18_EXPORT void OpenROOMLIB(std::time_t deadline);

// ---- The graph -------------------------------------------------------------------------------------

// Step 1: the walls of the set (layers of the configuration's layer group 14) into the graph,
// pieces that continue each other joined. A null configuration: reported, -5001.
DORVAN18_EXPORT int SCHRITT1Verlaengern(const ads_name set, ArchLayerConfig* config);
// The same with the fixed layer rule: names beginning with "M_" or "O", but not "M_U" or "OB".
DORVAN18_EXPORT int SCHRITT1Verlaengern(const ads_name set);
// Step 2: segments split where they cross or meet; -5001 when a split failed.
DORVAN18_EXPORT int SCHRITT2Verschneiden();
// Step 3: short face pieces inside joining walls removed; 5100.
DORVAN18_EXPORT int SCHRITT3Stutzen();
// Step 4: the outlines into gPolylines; their number.
DORVAN18_EXPORT int SCHRITT4Backtracking();
// Step 5: the graph and the outline records freed, the count back to 0.
DORVAN18_EXPORT void SCHRITT5Freigeben();

// ---- Queries ---------------------------------------------------------------------------------------

// 1 when the point lies inside the outline, else 0 (bulged segments count as their chords).
DORVAN18_EXPORT int PunktInPolylinie(double x, double y, const closed_polyline* outline);
// Chains the handles of each segment of the outline in the outline's direction; -5001 when a
// list cannot be chained.
DORVAN18_EXPORT int VertexOrdnungPruefen(closed_polyline* outline);
// Chains every segment's handles from its start; -5001 at the first that cannot be chained.
DORVAN18_EXPORT int VerticesOrdnen();
// The outermost wall square to the direction n through p: its end points, and with more than two
// segments the chains of points that follow it appended to *chain (else *chain becomes null).
DORVAN18_EXPORT int AussersteWand(double nx, double ny, double px, double py, AcGePoint2d* start, AcGePoint2d* end,
                                  resbuf** chain);
// The nearest and farthest graph points in the direction n from p: (x, y, elevation).
DORVAN18_EXPORT int AusserstePunkte(double nx, double ny, double px, double py, double nearest[3],
                                    double farthest[3]);

// ---- Output ----------------------------------------------------------------------------------------

// The outline as a closed lightweight polyline on the layer.
DORVAN18_EXPORT void WritePolyline(const closed_polyline* outline, const ACHAR* layer);
// Gap markers ("LUECKE" on "M_F09") at open segment ends; the number of segments with an open
// end, or -5001 when the block cannot be loaded (message 5020).
DORVAN18_EXPORT int PruefeAufEndpunkte();
// The outline's wall entities threaded into the room list "R<number>".
DORVAN18_EXPORT int CreateRaumlist(const closed_polyline* outline, int number);
// Erases the set's polylines on layers "Z__*" and its "LUECKE" references, taking them out of it.
DORVAN18_EXPORT void DeletePolylines(const ads_name set);
// The two end points of a wall entity from its entity data (LINE, POLYLINE; UCS).
DORVAN18_EXPORT int get_points2d(const resbuf* data, AcGePoint2d* start, AcGePoint2d* end);
// The same from a database entity (line, 2D and lightweight polyline: first and last vertex),
// as stored.
DORVAN18_EXPORT int get_points2d(AcDbEntity* entity, AcGePoint2d* start, AcGePoint2d* end);
