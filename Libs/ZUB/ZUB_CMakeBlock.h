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
class ZUB_CArray3D;
class ZUB_CPoint3D;
class ZUB_CPoly2D;
struct C3D_FaceRecord;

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

    // Records a polyface mesh: the layer (not checked here), the colour, a copy of the
    // faceCount face records, a copy of the points and the UCS flag; `unused` plays no part.
    // 1 recorded; 0 when the record cannot be made (reported); -5001 when no block is open
    // (reported), which callers that test for 0 take as success.
    int PmeshCreate(const ACHAR* layer, int color, int faceCount, const C3D_FaceRecord* faces,
                    const ZUB_CArray3D& points, int ucsFlag, int unused);
    // Records a 2D solid from four world corners in the plane of `normal` (through dxf_solid):
    // 1 when recorded, else 0.
    int SolidCreate(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                    const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, const ZUB_CPoint3D& normal);
    // Records a 2D solid. No block open, or a null or empty layer: -5001. With an extrusion
    // direction (may be null) every corner is converted from the world into the object
    // coordinate system of that direction (a failed conversion: -5001). 5100 when recorded.
    int dxf_solid(const ACHAR* layer, int color, const ads_point p1, const ads_point p2, const ads_point p3,
                  const ads_point p4, const ads_real* extrusion);

    // The open block's records; null while no block is open.
    ZUB_CBlocksList* GetRecordList() const { return m_list.get(); }

private:
    // Reports and gives 0 when no block is open.
    int blockOpen(int line) const;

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
