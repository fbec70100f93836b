// Stands in for the user-interface module DorvanUI in the tests of block insertion: it offers only
// DorvanUI's drawing reader, which reads the drawing into the side database as DorvanUI does
// (others may read the file meanwhile, not write it). Built as "DorvanUI.arx" into a folder of
// its own; the tests copy it into the product folder's "Support", where the core library's
// forwarder finds it.
#include "AcDbDatabase.h"

// Exported under its C++ name, as DorvanUI exports it.
ZUBTESTREADER_EXPORT int ZUB_readDwgAfterNew(AcDbDatabase* database, const ACHAR* fileName) {
    constexpr int kShareDenyWrite = 0x20;
    if (database == nullptr || fileName == nullptr) return 0;
    return database->readDwgFile(fileName, kShareDenyWrite, false, nullptr) == Acad::eOk ? 1 : 0;
}
