// The DXF filer between objects and a DXF file: an item-list filer of type kFileFiler that also
// remembers, per item, what the item list cannot hold: that a point or vector was written (or
// read from the file) with two coordinates, and the precision asked for a real.
#pragma once

#include <vector>

#include "AcDbDxfItemFiler.h"

namespace acdbdxf {

// Per item, whether it has two coordinates: a byte each, as the flags grow one by one.
using TwoDFlags = std::vector<char>;

class FileDxfFiler : public AcDbDxfItemFiler {
public:
    explicit FileDxfFiler(AcDbDatabase* db, int precision = kMaxPrec);

    // Reading: the items of one object and which of them came with two coordinates.
    void setFileItems(AcDbDxfItemList items, TwoDFlags twoD);
    // Gives the items set last back (for another reader of the same items).
    void takeFileItems(AcDbDxfItemList& items, TwoDFlags& twoD);
    // Whether the item read last (the one before position()) came with two coordinates.
    bool lastItemWasTwoD() const;

    // Writing: starts a new object (forgets the items and marks of the last one).
    void startWriting();
    bool isTwoD(std::size_t index) const;
    // The significant digits asked for the item; 0 when the filer's precision applies.
    int precisionOf(std::size_t index) const;

    Acad::ErrorStatus writeDouble(AcDb::DxfCode code, double val, int prec = kDfltPrec) override;
    Acad::ErrorStatus writePoint2d(AcDb::DxfCode code, const AcGePoint2d& val,
                                   int prec = kDfltPrec) override;
    Acad::ErrorStatus writePoint3d(AcDb::DxfCode code, const AcGePoint3d& val,
                                   int prec = kDfltPrec) override;
    Acad::ErrorStatus writeVector2d(AcDb::DxfCode code, const AcGeVector2d& val,
                                    int prec = kDfltPrec) override;
    Acad::ErrorStatus writeVector3d(AcDb::DxfCode code, const AcGeVector3d& val,
                                    int prec = kDfltPrec) override;
    Acad::ErrorStatus writeScale3d(AcDb::DxfCode code, const AcGeScale3d& val,
                                   int prec = kDfltPrec) override;

private:
    void mark(bool twoD, int prec);

    TwoDFlags m_twoD;              // per item
    std::vector<int> m_precision;  // per item, 0 for the filer's
};

}  // namespace acdbdxf
