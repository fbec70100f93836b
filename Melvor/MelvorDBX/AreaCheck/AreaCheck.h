// The area check: per area name a lower and an upper limit for each market type, read from
// area_check.csv once while the module is loaded, and the drawing's setting of which market type
// applies, whether the check is shown and on which layer (the record AREA_CHECK_SETTING of the
// product dictionary AREA_CHECK).
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"
#include "afx.h"
#include "collArray.h"
#include "collList.h"

#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif


// The most market types a file may name.
constexpr int kMaxMarketTypes = 10;

// The limits of one area name; only the first N entries (N market types) are set.
class AreaCheck : public CObject {
public:
    CString name;
    double lowerLimits[kMaxMarketTypes] = {};
    double upperLimits[kMaxMarketTypes] = {};
};

// What area_check.csv holds. The list owns its AreaCheck records.
struct AreaCheckTable {
    CString symbolCode;
    int marketTypeCount = 0;
    CStringArray marketTypeNames;
    CObList areaChecks{10};
    bool complete = false;  // every stage of the reading succeeded

    AreaCheckTable() = default;
    AreaCheckTable(const AreaCheckTable&) = delete;
    AreaCheckTable& operator=(const AreaCheckTable&) = delete;
    ~AreaCheckTable() { clearAreaChecks(); }
    void clearAreaChecks();
};

// Appends the market-type names in file order when the file was read completely (reading it at
// the first call); false, leaving `names` alone, otherwise.
MELVORDBX_EXPORT bool getMarketTypeNames(CStringArray& names);
// The setting of the working drawing: −1, false, null first. A drawing without the dictionary
// gets it with a record of the defaults (true when the record was added). False for a missing or
// malformed record.
MELVORDBX_EXPORT bool getAreaCheckSettings(int& marketType, bool& checkOn, AcDbObjectId& layer);
// Writes the setting into the existing record of the working drawing and caches it; false when
// the dictionary or record is missing or malformed or the record could not be written.
MELVORDBX_EXPORT bool setAreaCheckSettings(int marketType, bool checkOn, AcDbObjectId layer);

// Field k of a ";"-separated line: the text between the k-th and the (k+1)-th ";", the last
// running to the end of the line; empty when the line has fewer fields.
CString getCsvField(const CString& line, int k);

// Reads the file at `path` into `table`; an empty text when it was read completely, else the
// message that tells what failed. What was read before a failure stays in the table.
CString readAreaCheckFile(const wchar_t* path, AreaCheckTable& table);

// Finds area_check.csv by the host's search and reads it into the module's table; a failure is
// shown as a message box. Marks the file as tried.
void loadAreaCheckFile();
// Whether the module's file was read completely (reading it at the first call).
bool areaCheckFileRead();
// The limits of the first area check whose name equals `areaName` without regard to case, at the
// cached market type; false without a match. Callers check the file and the index first.
bool getAreaLimits(const CString& areaName, double& lower, double& upper);
// Keeps the setting as the one the limits are taken at.
void cacheAreaCheckSettings(int marketType, bool checkOn, AcDbObjectId layer);
// The cached setting with the table's symbol code and number of market types, as the labels of
// area groups read them.
struct AreaCheckState {
    int marketType = -1;
    bool checkOn = false;
    AcDbObjectId layer;
    CString symbolCode;
    int marketTypeCount = 0;
};
AreaCheckState cachedAreaCheckState();
// Deletes the module's area checks (at unload).
void freeAreaChecks();
