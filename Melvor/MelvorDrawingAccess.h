// Drawing files other users may have open: the open-document test, the lock-file test, reading a
// drawing into a side database and copying objects into the model space of another database.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcApDocument;
class AcDbDatabase;

// True when an open document's file name equals the path ignoring case; `document` receives it
// (null otherwise).
MELVOR_EXPORT bool findOpenDocument(const CString& path, AcApDocument*& document);
// The lock file of a drawing: the path up to the last point of its file name, then ".dwl".
MELVOR_EXPORT CString lockFilePath(const CString& drawingPath);
// True when the drawing's lock file can be opened for reading; with `showMessage` the user is told
// who opened the drawing, where and when.
MELVOR_EXPORT bool isDrawingLocked(const CString& drawingPath, bool showMessage);
// Reads the drawing into the side database, denying others to read or write it meanwhile; on
// failure the user is told why. The database stays the caller's.
MELVOR_EXPORT bool readDrawingFile(AcDbDatabase& database, const CString& path);
// Copies the entities (of another database) into the target's model space; the objects that
// cannot be opened leave the list, with one message. True when the copy succeeded.
MELVOR_EXPORT bool copyObjectsToDrawing(AcDbDatabase& target, AcDbObjectIdArray& objects);

// Copies the drawing file that serves `from` (GetFileAttributes sees a drawing saved under a
// ".dwg" or ".dwt" name by the file of that name or its ".dxf" stand-in) to the file that saving
// `to` writes, so that the copy is read and saved under `to` alike. With `failIfExists` an
// existing drawing `to` is not overwritten. False when the copy failed.
MELVOR_EXPORT bool copyDrawingFile(const CString& from, const CString& to, bool failIfExists);
