// ZUB_CArray3D: the bounded point store of the 3D class library.
//
// A fixed number of slots (1 to 1500), each holding x, y, z and one int flag, filled from the
// front; slots 0..last are in use. An empty slot holds the empty marker, the point (v, v, v) made
// from the first generator output after seeding with 15256 (v = 43.12265388958417); a slot at or
// below last whose coordinates equal the marker counts as empty. Every point enters and leaves
// the storage through the work point, so the tolerance of a point read back is at least the
// largest tolerance that passed through the array.
//
// Failures of a precondition are reported once (source CARRAY3D) and give 0 (-1 for AddPoint and
// DeletePoint) with the array unchanged. AddPoint on a full or unallocated array, WritePoint out
// of range, ReadPoint above last and DeletePoint above last fail without a report.
// Sizing the storage reseeds the process-wide generator.
#pragma once

#include <vector>

#include "ZUB_CPoint3D.h"

class DORVAN18_EXPORT ZUB_CArray3D {
public:
    enum CoordNumm { X_COORD = 0, Y_COORD = 1, Z_COORD = 2 };

    // Not allocated, capacity 0, tolerance 1e-12.
    ZUB_CArray3D();
    ZUB_CArray3D(unsigned int capacity, double eps);
    // Not allocated with tolerance 1e-12, then takes the source's points (an unallocated source
    // gives an unallocated copy).
    ZUB_CArray3D(const ZUB_CArray3D& other);
    virtual ~ZUB_CArray3D();

    // The index now holding p: the slot of an equal point, else the highest empty slot at or
    // below last, else last + 1; -1 when full or not allocated.
    virtual int AddPoint(const ZUB_CPoint3D& p);
    // Writes p into slot index (last grows to index); 0 when not allocated or out of range.
    virtual int WritePoint(const ZUB_CPoint3D& p, unsigned int index);
    // Reads slot index and its flag; 1 or 0.
    virtual int ReadPoint(ZUB_CPoint3D& p, unsigned int index, int* flag);
    virtual int ReadPoint(ZUB_CPoint3D& p, unsigned int index);
    // Puts p (flag 0) directly after slot index.
    virtual int InsertPoint(const ZUB_CPoint3D& p, unsigned int index);
    // Removes slot index: the new count; the count unchanged when index > last; -1 on failure.
    virtual int DeletePoint(unsigned int index);
    // Takes the source's points, flags and marker; keeps its own tolerance and, when large
    // enough, its capacity. An unallocated source changes nothing.
    virtual ZUB_CArray3D& operator=(const ZUB_CArray3D& other);
    // Arithmetic over all points; needs at least two points.
    virtual void operator+=(const ZUB_CPoint3D& v);
    virtual void operator-=(const ZUB_CPoint3D& v);
    virtual void operator*=(double factor);
    // Also refused (reported) for |d| < 1e-12.
    virtual void operator/=(double divisor);
    // A moved copy; with fewer than two points the copy is unchanged after a report.
    virtual ZUB_CArray3D operator+(const ZUB_CPoint3D& v) const;
    virtual ZUB_CArray3D operator-(const ZUB_CPoint3D& v) const;

    // Allocates n slots (1..1500) filled with the empty marker, flags 0, last -1.
    void SetArraySize(unsigned int n);
    // Frees the storage: not allocated, capacity 0, last -1.
    void SetArrayNull();
    int GetCount() const { return last + 1; }
    unsigned int GetArraySize() const { return capacity; }
    // Reverses the order keeping the first point first: p0, p(n-1), ..., p1. Flags stay behind.
    int ReverseOrder();

protected:
    // Largest (mode 0) or smallest (other modes) value of the coordinate over slots 0..last;
    // 0 after a report when there is none.
    double GetMinMaxCoordinate(CoordNumm coordinate, int mode) const;
    // Coordinate target of this array's slots = coordinate source of source's slots times
    // factor, for the source's count; last becomes the source's last. 0 when too small.
    int QuickCopy(ZUB_CArray3D& source, int sourceCoordinate, int targetCoordinate, double factor);

    // Loads slot i into the work point / stores the work point into slot i.
    void loadSlot(unsigned int i, ZUB_CPoint3D& into) const;
    void storeSlot(unsigned int i, const ZUB_CPoint3D& from);

    int allocated = 0;
    double eps = 1e-12;  // carried for derived classes; not copied by copy or assignment
    unsigned int capacity = 0;
    std::vector<double> points;  // 3 per slot: x, y, z
    ZUB_CPoint3D workPoint;
    ZUB_CPoint3D emptyMarker;
    int last = -1;
    int markerNumber = 0;
    std::vector<int> flags;  // one per slot; derived classes write them directly

private:
    void assignFrom(const ZUB_CArray3D& other);
    // Applies op to every point in use (at least two points, else a report).
    template <class Op>
    void forEachPoint(Op op, int line);
};
