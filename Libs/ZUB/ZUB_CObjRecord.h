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
#include "ZUB_CArray3D.h"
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
