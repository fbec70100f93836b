// A pool of ten point lists, addressed by a handle 0 to 9. A list is opened with a capacity,
// takes each point once (an equal point, by S_Vergl, gives the index it already has) and is read
// and overwritten by index. Every operation returns 1, or 0 with a report: before SVP_Anfang,
// for a handle out of range or of a list not in use, for an index out of range or a full list.
#pragma once

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
DORVAN18_EXPORT int SVP_Anfang(void);
// Frees every list and ends the pool.
DORVAN18_EXPORT int SVP_Ende(void);
// Opens the lowest free list with room for `capacity` points (100 for a capacity below 1).
DORVAN18_EXPORT int SVP_Anf_Knl(short capacity, short* handle);
DORVAN18_EXPORT int SVP_End_Knl(short handle);
// Adds the point, or finds an equal one; its index either way.
DORVAN18_EXPORT int SVP_Hinzu(short handle, const double point[3], short* index);
DORVAN18_EXPORT int SVP_Leere(short handle);
// 1 while the list has room; 0 when it is full.
DORVAN18_EXPORT int SVP_Platz(short handle);
DORVAN18_EXPORT int SVP_Quant(short handle, short* count);
DORVAN18_EXPORT int SVP_Read(short handle, short index, double point[3]);
DORVAN18_EXPORT int SVP_Write(short handle, short index, const double point[3]);
// Sets the count, 0 to the capacity.
DORVAN18_EXPORT int SVP_Fertig(short handle, short count);
}
