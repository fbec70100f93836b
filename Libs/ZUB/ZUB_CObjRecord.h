// The entity records of the block builder: each holds what is needed to create one entity when
// the block definition is written (ZUB_CBlocksList::CreateBlock). Records never touch the
// database themselves.
//
// Every record carries its type code (the writer dispatches on it), the layer name, the colour
// index (a negative colour is stored as 256, by layer) and the normal (default (0, 0, 1)).
// Records are MFC objects: the list that holds them owns them and deletes them through the
// virtual destructor.
#pragma once

#include <vector>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CObject.h"
#include "CString.h"
#include "AcGeScale3d.h"
#include "ZUB_CArray3D.h"
#include "ZUB_CPoly2D.h"
#include "ZUB_CPoly3D.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Type codes of the records, in the order of the writers.
enum ZUB_ERecordType {
    ZUB_RECORD_BLOCK = 0,
    ZUB_RECORD_LINE = 1,
    ZUB_RECORD_PMESH = 2,
    ZUB_RECORD_POLY2D = 3,
    ZUB_RECORD_POLY3D = 4,
    ZUB_RECORD_FACE = 5,
    ZUB_RECORD_SOLID = 6,
    ZUB_RECORD_ARC = 7,
    ZUB_RECORD_CIRCLE = 8,
};

class DORVAN18_EXPORT ZUB_CObjRecord : public CObject {
public:
    ~ZUB_CObjRecord() override;

    int type = -1;
    CString layer;
    int color = 256;
    AcGeVector3d normal = AcGeVector3d::kZAxis;

protected:
    explicit ZUB_CObjRecord(int typeCode) : type(typeCode) {}
    // Stores the layer (null: "") and the colour (negative: 256).
    void SetLayerAndColor(const ACHAR* layerName, int colorIndex);
};

// A block reference: the block's name, the insertion point, the scale factors and the rotation
// (radians) about the normal. The flag is kept and has no effect.
class DORVAN18_EXPORT ZUB_CBlockRecord : public ZUB_CObjRecord {
public:
    ZUB_CBlockRecord(const ACHAR* blockName, const ACHAR* layerName, int colorIndex, const AcGePoint3d& position,
                     const AcGeScale3d& scale, double rotation, int flag, const AcGeVector3d& normalVector);
    ~ZUB_CBlockRecord() override;

    CString blockName;
    AcGePoint3d position;
    AcGeScale3d scale;
    double rotation = 0.0;
    int flag = 0;
};

// A line from start to end with its thickness; the line type is "" for none. The trailing
// integer is kept and has no effect.
class DORVAN18_EXPORT ZUB_CLineRecord : public ZUB_CObjRecord {
public:
    ZUB_CLineRecord(const ACHAR* layerName, const ACHAR* linetypeName, int colorIndex, const AcGePoint3d& from,
                    const AcGePoint3d& to, double lineThickness, const AcGeVector3d& normalVector, int trailing);
    ~ZUB_CLineRecord() override;

    AcGePoint3d start;
    AcGePoint3d end;
    CString linetype;
    double thickness = 0.0;
    int trailing = 0;
};

// A polyface mesh: a copy of the points, an owned copy of the face records (vertex numbers
// counted from 1 into the points, negative for an invisible edge), and the UCS flag (the points
// are user-coordinate points to be transformed to the world when the mesh is written).
class DORVAN18_EXPORT ZUB_CPMeshRecord : public ZUB_CObjRecord {
public:
    // The faces are copied (faceCount records). Layer and colour are stored only when the faces
    // are given and faceCount is above 0; otherwise the record keeps "" and 256 and no faces.
    ZUB_CPMeshRecord(const ACHAR* layerName, int colorIndex, int faceCount, const C3D_FaceRecord* faces,
                     const ZUB_CArray3D& points, int ucsFlag);
    ~ZUB_CPMeshRecord() override;

    ZUB_CArray3D points;
    std::vector<C3D_FaceRecord> faces;
    int faceCount = 0;
    int ucsFlag = 0;
};

// A 2D solid from four corners; the normal stays (0, 0, 1): the corners are already in the
// coordinate system the solid is written in.
class DORVAN18_EXPORT ZUB_CSolidRecord : public ZUB_CObjRecord {
public:
    ZUB_CSolidRecord(const ACHAR* layerName, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                     const AcGePoint3d& p4, int colorIndex);
    ~ZUB_CSolidRecord() override;

    AcGePoint3d corner[4];
};

// A 2D polyline: a copy of the polyline with the line type, elevation, thickness and constant
// width it is written with. The flag is kept and has no effect.
class DORVAN18_EXPORT ZUB_CPoly2dRecord : public ZUB_CObjRecord {
public:
    ZUB_CPoly2dRecord(const ACHAR* layerName, const ACHAR* linetypeName, double elevationValue,
                      double thicknessValue, double widthValue, int colorIndex, const ZUB_CPoly2D& polyline,
                      int flagValue);
    ~ZUB_CPoly2dRecord() override;

    ZUB_CPoly2D poly;
    CString linetype;
    double elevation = 0.0;
    double thickness = 0.0;
    double width = 0.0;
    int flag = 0;
};

// A 3D polyline: a copy of the polyline (its flag word decides what can be written) with the
// line type; the three doubles and the flag are kept and have no effect.
class DORVAN18_EXPORT ZUB_CPoly3dRecord : public ZUB_CObjRecord {
public:
    ZUB_CPoly3dRecord(const ACHAR* layerName, const ACHAR* linetypeName, double first, double second, double third,
                      int colorIndex, const ZUB_CPoly3D& polyline, int flagValue);
    ~ZUB_CPoly3dRecord() override;

    ZUB_CPoly3D poly;
    CString linetype;
    double value[3] = {0.0, 0.0, 0.0};
    int flag = 0;
};

// A 3D face from four corners with the visibility of its edges (1 visible); with the triangle
// flag only the first three corners count and the fourth edge is visible.
class DORVAN18_EXPORT ZUB_CFaceRecord : public ZUB_CObjRecord {
public:
    ZUB_CFaceRecord(const ACHAR* layerName, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                    const AcGePoint3d& p4, int visible1, int visible2, int visible3, int visible4, int triangleFlag,
                    int colorIndex);
    ~ZUB_CFaceRecord() override;

    AcGePoint3d corner[4];
    int visible[4] = {1, 1, 1, 1};
    int triangle = 0;
};

// An arc about the centre in the plane of the normal, angles in radians.
class DORVAN18_EXPORT ZUB_CArcRecord : public ZUB_CObjRecord {
public:
    ZUB_CArcRecord(const ACHAR* layerName, int colorIndex, const AcGePoint3d& centrePoint, double radiusValue,
                   double startAngleValue, double endAngleValue, const AcGeVector3d& normalVector);
    ~ZUB_CArcRecord() override;

    AcGePoint3d centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// A circle about the centre in the plane of the normal.
class DORVAN18_EXPORT ZUB_CCircleRecord : public ZUB_CObjRecord {
public:
    ZUB_CCircleRecord(const ACHAR* layerName, int colorIndex, const AcGePoint3d& centrePoint, double radiusValue,
                      const AcGeVector3d& normalVector);
    ~ZUB_CCircleRecord() override;

    AcGePoint3d centre;
    double radius = 0.0;
};
