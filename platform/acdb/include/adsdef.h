// The ADS data types: result buffers, entity names, points, and the ADS type and status codes.
//
// A result-buffer chain is a singly linked list of resbuf nodes. In a DXF-style list restype is
// the group code and the value member follows from it (see dxfcodes.h); in an ADS value list
// restype is one of the RT codes below.
//
// Memory: nodes come from acutNewRb or acutBuildList and are released with acutRelRb, which
// frees the whole chain from the given node on, including texts (rstring) and binary chunks
// (rbinary.buf). Those must therefore be allocated with malloc (the host heap, acad_malloc).
#pragma once

#include <cstdint>

#include "adesk.h"
#include "adscodes.h"

using ads_real = double;
using ads_point = ads_real[3];
using ads_name = Adesk::LongPtr[2];
using ads_matrix = ads_real[4][4];
using ads_pointp = ads_real*;
using ads_namep = Adesk::LongPtr*;

struct ads_binary {
    short clen;
    char* buf;
};

union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    ACHAR* rstring;
    Adesk::LongPtr rlname[2];
    Adesk::Int32 rlong;
    Adesk::Int64 mnInt64;
    ads_binary rbinary;
    unsigned char ihandle[8];
};

struct resbuf {
    resbuf* rbnext;
    short restype;
    ads_u_val resval;
};

// Point coordinate indexes (pt[X], pt[Y], pt[Z]). Constants, not macros, so that other code may
// still use the letters as names.
#ifndef X
enum AdsPointIndex { X = 0, Y = 1, Z = 2 };
#endif

// Value types of ADS value lists (restype). RTNONE, the status codes and the results of invoked
// functions are in adscodes.h.
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTDXF0 5020
#define RTT 5021
#define RTRESBUF 5023
#define RTMODELESS 5027

// A new node of the given type, value zeroed and rbnext null; null when out of memory. A text
// or binary type leaves the pointer null for the caller to fill with malloc'ed memory.
resbuf* acutNewRb(int restype);

// Releases the chain from rb on (a null rb does nothing). Always RTNORM.
int acutRelRb(resbuf* rb);

// Builds a chain from pairs of (type, value) terminated by 0 (or RTNONE). The value's C type
// follows from the type: RT codes as the ADS functions use them, DXF group codes by their
// group-code range (dxfcodes.h): texts as const ACHAR*, points as const ads_real*, reals as
// double, shorts and booleans as int, longs as Adesk::Int32 (int), 64-bit integers as
// Adesk::Int64, entity names (RTENAME, -1..-2, 330-369, 390-399) as const Adesk::LongPtr*,
// binary groups as const ads_binary*. RTLB, RTLE, RTDOTE, RTNIL, RTT, RTVOID take no value.
// Texts and binary data are copied. Null on an unknown type or when out of memory.
resbuf* acutBuildList(int rtype, ...);

// A copy of the whole chain (texts and binary data copied); null for null.
resbuf* acutCopyRbChain(const resbuf* rb);
