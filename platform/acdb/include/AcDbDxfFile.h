// Drawings as DXF files: reading ASCII and binary DXF into a database, writing a database as
// ASCII DXF of version AC1024 (R2010, UTF-8, CR LF).
//
// Reading. The database must be as AcDbDatabase(false) made it (its tables and named-object
// dictionary, empty); eInvalidInput otherwise. The whole file is read and checked first, and
// the drawing is built in pDb only once the whole file has passed, so a file that cannot be
// read leaves pDb as it was. Failures give a status and a message naming the line (for
// binary files the byte offset):
//   eFileNotFound   the file (or its drive) does not exist
//   eFileAccessErr  the file cannot be read or written
//   eInvalidDxfCode a group code that is no number, a missing or misplaced section, table,
//                   block or ENDSEC
//   eInvalidResBuf  a value that does not fit its group's type
//   eEndOfFile      the file ends inside a group, a section, or before the EOF marker
// Objects of classes that are not loaded stay in the drawing as proxies (AcDbProxyEntity.h,
// AcDbProxyObject.h) and are written back unchanged. Text after the EOF marker is ignored.
// Texts of files before AC1021 are decoded by $DWGCODEPAGE; \U+XXXX escapes are resolved.
//
// Writing. precision is the number of significant digits of reals (1-16; other values give
// 16); reals are written in the shortest form that reads back to the same value, so a drawing
// read from a file this writer made is written again byte for byte. The file is written under
// a temporary name and then renamed, so a failed save leaves the old file in place.
//
// File names are the host's (Windows-shaped) texts, mapped by win::paths::toNative.
#pragma once

#include <optional>
#include <string>

#include "acadstrc.h"
#include "adesk.h"

class AcDbDatabase;

// Reads the DXF file into pDb. The message, when asked for, says what went wrong and where.
Acad::ErrorStatus acdbReadDxfFile(AcDbDatabase* pDb, const ACHAR* fileName,
                                  std::wstring* pMessage = nullptr);
// Writes pDb to the DXF file.
Acad::ErrorStatus acdbWriteDxfFile(AcDbDatabase* pDb, const ACHAR* fileName, int precision = 16,
                                   std::wstring* pMessage = nullptr);

// The same on the bytes of a file in memory.
Acad::ErrorStatus acdbReadDxfData(AcDbDatabase* pDb, const std::string& data,
                                  std::wstring* pMessage = nullptr);
Acad::ErrorStatus acdbWriteDxfData(AcDbDatabase* pDb, std::string& data, int precision = 16,
                                   std::wstring* pMessage = nullptr);

// Drawing files as AcDbDatabase::readDwgFile and saveAs serve them: a ".dwg" or ".dwt" name
// reads the DXF file of that name, or when there is none the file with ".dxf" in place of the
// extension; saving writes DXF under the name given, but a ".dwg" or ".dwt" name under the name
// with ".dxf" in place of its extension (acdbDxfFileName), so that no such file holds DXF. On success the database's file name
// becomes fileName. Saving with bakAndRename first renames an existing file to the same name
// with ".bak" as its extension.
// The file that serves a drawing name, as the host's file system would find it: the drive letter
// through the drive table, "\\" as "/", each name component in whatever letter case it exists
// (win::paths::toNative); for a ".dwg" or ".dwt" name without a file of its own, the DXF file with
// ".dxf" (in any letter case) in place of the extension. The native path of that file, or
// std::nullopt when there is none (or its drive does not exist). Everything that opens a drawing
// by name asks this.
std::optional<std::string> acdbDrawingFilePath(const ACHAR* fileName);

// The name a drawing saved as `fileName` is written under: ".dwg" and ".dwt" (any letter case)
// become ".dxf"; other names stay.
std::wstring acdbDxfFileName(const std::wstring& fileName);

Acad::ErrorStatus acdbReadDrawingFile(AcDbDatabase* pDb, const ACHAR* fileName,
                                      std::wstring* pMessage = nullptr);
Acad::ErrorStatus acdbSaveDrawingFile(AcDbDatabase* pDb, const ACHAR* fileName,
                                      bool bakAndRename = true, int precision = 16,
                                      std::wstring* pMessage = nullptr);
