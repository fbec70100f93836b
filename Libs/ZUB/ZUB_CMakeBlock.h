// ZUB_CMakeBlock: the entity builder that fills a new block definition.
//
// While a block definition is open, each creator records one entity in memory (a typed record of
// ZUB_CBlocksList); dxf_end_block writes all records at once into a new block table record named
// after the block. The builder never creates entities in model space: calls made while no block
// is open record nothing, report and fail.
//
// States: no block open (default construction, after dxf_end_block) / block open (construction
// with a name, dxf_begin_block). Blocks do not nest: a second dxf_begin_block changes nothing.
// Destroying the builder while a block is open discards the records unwritten.
//
// The creators keep the calling conventions of the library's older entity-writing interface:
// points are arrays of three doubles, colour -1 (any negative value) means by layer (256), and
// the results are ADS status codes (5100 success, -5001 failure) unless stated. Each failure is
// reported once to the internal-error log.
//
// The process-wide flag m_bIsactive is set by every constructor and cleared by the destructor
// (a flag, not a count). Host main thread only.
#pragma once

#include <memory>

#include "CString.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class ZUB_CBlocksList;
class ZUB_CObjRecord;
class ZUB_CArray3D;
class ZUB_CPoint3D;
class ZUB_CPoly2D;
struct C3D_FaceRecord;

// One face of a polyface mesh as the entity creators take it: the corner count (3 or 4), then
// four vertex numbers counted from 1 (negative: the edge from that corner is invisible; 0: no
// corner). The layout of C3D_FaceRecord.
struct face_record {
    short count;
    short vertex[4];
};

class DORVAN18_EXPORT ZUB_CMakeBlock {
public:
    // No block open.
    ZUB_CMakeBlock();
    // With a non-null name the block is open at once under that name.
    explicit ZUB_CMakeBlock(const ACHAR* blockName);
    virtual ~ZUB_CMakeBlock();

    ZUB_CMakeBlock(const ZUB_CMakeBlock&) = delete;
    ZUB_CMakeBlock& operator=(const ZUB_CMakeBlock&) = delete;

    // 1 while any builder exists (even one with no block open).
    static int IsBlockCreationActive();

    // Opens the block under the name (the working database is fixed now): 5100. A block already
    // open: 5100 and nothing changes. The list cannot be made: -5001.
    int dxf_begin_block(const ACHAR* blockName);
    // No block open: -5005. Otherwise writes the block, deletes the records whatever the outcome
    // and returns -5005 when the write succeeded, -5001 when it failed.
    int dxf_end_block();

    // ---- Creators: each records one entity into the open block ----------------------------
    // No block open: reported, -5001 (PmeshCreate 0). A layer is required (non-null, non-empty)
    // by dxf_insert, dxf_line, dxf_arc, dxf_circle, dxf_face and dxf_solid; the block name by
    // dxf_insert. A record that cannot be allocated: reported, -5001. Otherwise 5100.

    // A block reference. With an extrusion the insertion point and the rotation are converted
    // from the UCS into the object system of the extrusion, which becomes the normal; with
    // angleFlag 0 the rotation given is kept. The flag is stored and has no effect.
    int dxf_insert(const ACHAR* blockName, const ACHAR* layer, int color, const ads_point point,
                   const ads_point scale, ads_real rotation, int flag, const ads_real* extrusion, int angleFlag);
    // Attribute records are not supported: reported, -5001, nothing recorded.
    int dxf_attrib(const ACHAR* tag, const ACHAR* prompt, const ACHAR* value, const ads_point point, ads_real height,
                   int flags, const ads_real* extrusion);
    // A line. With ucsFlag exactly 1 both points are user coordinates (converted to the world).
    // Start equal to end: reported, -5001. The extrusion (may be null) becomes the normal; the
    // line type is kept only when non-empty; `trailing` has no effect.
    int dxf_line(const ads_point start, const ads_point end, const ACHAR* layer, int color, const ACHAR* linetype,
                 ads_real thickness, const ads_real* extrusion, int ucsFlag, int trailing);
    // A polyface mesh from vertexCount points and faceCount faces (each keeps at most four vertex
    // numbers, the slots after its corner count 0); the layer is not checked here.
    int dxf_pmesh(const ACHAR* layer, int color, int vertexCount, int faceCount, const ads_point* vertices,
                  const face_record* faces, int ucsFlag);
    // Records a polyface mesh: the layer (not checked here), the colour, a copy of the
    // faceCount face records, a copy of the points and the UCS flag; `unused` plays no part.
    // 1 recorded; 0 when no block is open or the record cannot be made (both reported).
    int PmeshCreate(const ACHAR* layer, int color, int faceCount, const C3D_FaceRecord* faces,
                    const ZUB_CArray3D& points, int ucsFlag, int unused);
    // An arc. With an extrusion the centre and both angles are converted from the UCS into the
    // object system of the extrusion; the normal stays (0, 0, 1).
    int dxf_arc(const ACHAR* layer, int color, const ads_point centre, ads_real radius, ads_real startAngle,
                ads_real endAngle, const ads_real* extrusion);
    // A circle. With an extrusion the centre is converted from the world into the object system
    // of the extrusion (refused: reported, -5001); the normal stays (0, 0, 1).
    int dxf_circle(const ACHAR* layer, int color, const ads_point centre, ads_real radius, const ads_real* extrusion);
    // A 3D face; cornerCount other than 4 records a triangle (corner 4 is not looked at). A
    // non-zero edge flag makes that edge invisible. Coinciding corners: reported, 0.
    int dxf_face(const ACHAR* layer, int cornerCount, const ads_point p1, const ads_point p2, const ads_point p3,
                 const ads_point p4, int edge1, int edge2, int edge3, int edge4, int color);
    // Records a 2D solid from four world corners in the plane of `normal` (through dxf_solid):
    // 1 when recorded, else 0.
    int SolidCreate(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                    const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, const ZUB_CPoint3D& normal);
    // Records a 2D solid. With an extrusion direction (may be null) every corner is converted
    // from the world into the object coordinate system of that direction (a failed conversion:
    // -5001).
    int dxf_solid(const ACHAR* layer, int color, const ads_point p1, const ads_point p2, const ads_point p3,
                  const ads_point p4, const ads_real* extrusion);

    // ---- 2D polylines, in three steps -------------------------------------------------------
    // Starts the pending polyline (a block must be open): the line type (null: ""), elevation
    // and thickness are kept for it, the width is 0; a pending one never ended is discarded.
    // The layer, colour and flag given here do not reach the record.
    int dxf_pline(const ACHAR* layer, const ACHAR* linetype, ads_real elevation, ads_real thickness, int color,
                  int closed, int flag);
    // Appends a vertex with its bulge; no pending polyline: -5001 without a report.
    int dxf_pline_vertex(const ACHAR* layer, const ads_point point, ads_real bulge);
    // Records the pending polyline on the layer by layer (dxf_seqend) or with the colour; the
    // pending polyline is gone afterwards. No block open or nothing pending: reported, -5001.
    int dxf_seqend(const ACHAR* layer);
    int dxf_seqend_col(const ACHAR* layer, int color);
    // A one-segment polyline from start (carrying the bulge) to end on line type "CONTINUOUS",
    // by layer, at the elevation of the start. The entity name is set to 0, 0: a recorded entity
    // has no name yet. `unused` plays no part.
    int dxf_poly_arc(const ads_point start, const ads_point end, ads_real bulge, const ads_point unused,
                     const ACHAR* layer, ads_real thickness, ads_name entity);

    // ---- The same with modifiable texts -------------------------------------------------------
    // dxf_circle and dxf_line refuse a null or empty layer without a report (-5001); dxf_line
    // takes a null line type as "". The others forward unchanged.
    int dxf_insert(ACHAR* blockName, ACHAR* layer, int color, ads_point point, ads_point scale, ads_real rotation,
                   int flag, ads_real* extrusion, int angleFlag);
    int dxf_line(ads_point start, ads_point end, ACHAR* layer, int color, ACHAR* linetype, ads_real thickness,
                 ads_real* extrusion, int ucsFlag, int trailing);
    int dxf_pmesh(ACHAR* layer, int color, int vertexCount, int faceCount, ads_point* vertices, face_record* faces,
                  int ucsFlag);
    int dxf_arc(ACHAR* layer, int color, ads_point centre, ads_real radius, ads_real startAngle, ads_real endAngle,
                ads_real* extrusion);
    int dxf_circle(ACHAR* layer, int color, ads_point centre, ads_real radius, ads_real* extrusion);
    int dxf_face(ACHAR* layer, int cornerCount, ads_point p1, ads_point p2, ads_point p3, ads_point p4, int edge1,
                 int edge2, int edge3, int edge4, int color);
    int dxf_poly_arc(ads_point start, ads_point end, ads_real bulge, ads_point unused, ACHAR* layer,
                     ads_real thickness, ads_name entity);

    // The open block's records; null while no block is open.
    ZUB_CBlocksList* GetRecordList() const { return m_list.get(); }

private:
    // Reports and gives 0 when no block is open.
    int blockOpen(int line) const;
    // Takes the record over into the open block: 5100, or -5001 after a report when it is null.
    int addRecord(ZUB_CObjRecord* record, int line);

    std::unique_ptr<ZUB_CBlocksList> m_list;  // the open block definition; null: none open
    CString m_plineLinetype;                   // line type of the pending 2D polyline
    double m_plineElevation = 0.0;
    double m_plineThickness = 0.0;
    double m_plineWidth = 0.0;
    std::unique_ptr<ZUB_CPoly2D> m_pendingPoly;  // the 2D polyline collected until its end

    static int m_bIsactive;
};

// Non-zero while a block builder exists, so that entities created meanwhile are taken as going
// into its block and not as the drawing's last entity.
DORVAN18_EXPORT int ZUB_IsBlockCreationActive();
