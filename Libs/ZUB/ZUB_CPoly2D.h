// ZUB_CPoly2D: the library's copy of one planar polyline of the drawing (a 2D polyline or a
// lightweight polyline): vertices in world coordinates with their bulges, the closed flag and
// the properties used when it is written again. The record owns its vertices; it never keeps
// the entity open between calls. Results: 1 success, 0 failure.
#pragma once
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "ZUB_CPoly2dVertex.h"
#include "adsdef.h"
#include "collList.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbCurve;

class DORVAN18_EXPORT ZUB_CPoly2D {
public:
    ZUB_CPoly2D();
    // A deep copy of vertices and properties; the handle text is not copied.
    ZUB_CPoly2D(const ZUB_CPoly2D& other);
    ZUB_CPoly2D& operator=(const ZUB_CPoly2D&) = delete;
    virtual ~ZUB_CPoly2D();

    // ---- Drawing ----
    int ReadPoly2d(const ads_name name);
    int ReadPoly2d(AcDbObjectId& id);
    // Writes layer, closed flag (lightweight only), points, bulges and width back into the
    // entity the record was read from.
    int UpdatePoly2d();
    // A new lightweight polyline from the record, in the block being built or in model space.
    int CreatePoly2d(AcDbObjectId& id);
    // Offsets with the host's OFFSET command: a positive distance outwards, negative inwards.
    int Offset(double distance, ads_name result);
    // Erases the entity the record names and clears the name; the host's status, 0 without one.
    int EraseEntity();

    // ---- Vertices (indices from 0) ----
    int GetCount() const { return static_cast<int>(m_vertices.GetCount()); }
    int IsClosed() const { return m_closed; }
    void SetClosed(int closed) { m_closed = closed; }
    int GetPointAt(int index, AcGePoint3d& point) const;
    int GetBulgeAt(int index, double& bulge) const;
    int SetPointAt(int index, AcGePoint3d& point);
    int SetBulgeAt(int index, double& bulge);
    int GetVertexAt(int index, ZUB_CPoly2dVertex& vertex) const;
    // Appends the vertex object itself: the record takes it over.
    int AddVertex(ZUB_CPoly2dVertex& vertex);
    // 1 when the polyline runs counter-clockwise (or has no area); bulges are ignored.
    int IsCounterClockwise() const;

    // ---- Properties ----
    int SetLayer(const ACHAR* name);
    int SetLinetype(const ACHAR* name);
    int GetLayer(CString& name) const;
    int GetLinetype(CString& name) const;
    int GetColor() const { return m_color; }
    double GetWidth() const { return m_width; }
    double GetThickness() const { return m_thickness; }
    double GetElevation() const { return m_elevation; }
    int SetWidth(double width);
    int SetThickness(double thickness);
    int SetElevation(double elevation);
    void GetEntityName(ads_name name) const;
    const CString& GetHandle() const { return m_handle; }

private:
    ZUB_CPoly2dVertex* vertexAt(int index) const;

    CObList m_vertices{10};
    int m_closed = 0;
    CString m_layer;
    CString m_linetype;
    int m_color = 256;
    int m_count = 0;
    double m_width = 0.0;
    double m_thickness = 0.0;
    double m_elevation = 0.0;
    ads_name m_name = {0, 0};
    CString m_handle;
};

// Turns a lightweight polyline into a 2D polyline under the same entity; the name is replaced
// by that of the new polyline. 1 also for any other entity (unchanged); 0 on failure.
DORVAN18_EXPORT int ConvertLwpolylineToPolyline(ads_name name);
// Area and length of a 2D or lightweight polyline; 0 for other entities (area and length 0)
// and when the entity cannot be opened (outputs untouched). The entity is only read.
DORVAN18_EXPORT int ZUB_GetPolyAreaAndLength(const AcDbObjectId* id, double& area, double& length);
// The distance along the curve at its end parameter; 0 when the host cannot give it.
DORVAN18_EXPORT double ZUB_GetCurveLength(const AcDbCurve* curve);

// What the record needs of the element construction: ZUB_IsBlockCreationActive and
// DXF_PolyCreate.
#include "ZUB_CMakeBlock.h"
#include "ZubDxfCreate.h"
