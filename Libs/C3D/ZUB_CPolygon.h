// ZUB_CPolygon: an index polygon, an ordered list of 16-bit vertex numbers that refer to the
// points of some point array (usually the vertices of a ZUB_CPoly3D).
//
// The array grows one entry at a time. New entries are preset to 5000. Operations that shift
// entries (growing, inserting, deleting in the middle) move them through one work array shared
// by all polygons of the library: it exists only while such an operation runs, is never nested,
// and the destructor of any polygon frees it as well. Main thread only.
//
// Degenerate input: positions outside the ranges given below give 0 (ReadNummer and FindNummer
// -1) without a report; only a failed allocation of a polygon array is reported (source
// CPOLYGON), and an insert beyond the end goes to C3D_Assert.
#pragma once

#include <vector>

#include "ZUB_CPoint3D.h"

class DORVAN18_EXPORT ZUB_CPolygon {
public:
    // No array, count and size 0.
    ZUB_CPolygon();
    // Empty, then SetPolygonSize(size).
    explicit ZUB_CPolygon(unsigned int size);
    ZUB_CPolygon(const ZUB_CPolygon& other);
    // NullPolygonSize, then frees the shared work array.
    virtual ~ZUB_CPolygon();

    // NullPolygonSize, SetPolygonSize(source size), all size entries and the count copied.
    // A null source or the polygon itself leaves it as it is.
    virtual void CopyPolygon(const ZUB_CPolygon* source);
    virtual void CopyPolygon(const ZUB_CPolygon& source);
    virtual ZUB_CPolygon& operator=(const ZUB_CPolygon* source);
    virtual ZUB_CPolygon& operator=(const ZUB_CPolygon& source);

    // A new array of n entries (each 5000), count 0: 1. 0 when an array exists already (call
    // NullPolygonSize first), n does not fit a short or the allocation fails.
    int SetPolygonSize(unsigned int n);
    // Frees the array: count, size 0. Nothing when there is none.
    void NullPolygonSize();

    // Appends; without an array one of size 1 is made, a full array grows by exactly one entry
    // (which needs at least one entry to move: a full array of size 0 gives 0).
    int AddNummerToEnd(short number);
    // The entry at position (0 .. count - 1) = number: 1; else 0.
    int ChangeNummer(short number, short position);
    // Inserts number at position + 1 / at position; position must be below count. 1 or 0.
    int AppendNummerAfter(short number, short position);
    int AppendNummerBefore(short number, short position);
    // The entry at position; -1 without an array or outside 0 .. count - 1.
    short ReadNummer(short position) const;
    // The first position holding number; -1 when none or without an array.
    short FindNummer(short number) const;
    // Removes the entry at position. Position must lie in 0 .. size - 1 (the capacity); a
    // position between count and size - 1 gives 1 and changes nothing.
    int DeleteNummer(short position);

    // Entries in use and capacity (named apart from the point array's GetCount, since the face
    // set derives from both).
    short GetPolygonCount() const { return count; }
    short GetPolygonSize() const { return size; }

protected:
    short count = 0;
    short size = 0;
    std::vector<short> numbers;  // the entries; empty exactly when allocated is 0
    short workSize = 0;          // entries this polygon last put into the shared work array
    int allocated = 0;

private:
    // The steps over the shared work array.
    [[nodiscard]] int saveToWork();
    [[nodiscard]] int restoreFromWork();
    [[nodiscard]] int insertFromWork(short number, short position);
    [[nodiscard]] int deleteFromWork(short position);
    void freeWork();
    // Inserts `number` at `at` (0..count), growing the table by one entry when it is full.
    [[nodiscard]] int insertGrowing(short number, short at);
};

// *out = a new array of n default polygons (free with DeleteArrayOfPolygons): 1; on failure a
// report (source CPOLYGON), *out null and 0.
DORVAN18_EXPORT int AllocArrayOfPolygons(ZUB_CPolygon** out, int n);
// Destroys and frees an array made by AllocArrayOfPolygons and sets the pointer to null;
// nothing for a null pointer.
DORVAN18_EXPORT void DeleteArrayOfPolygons(ZUB_CPolygon** array);
