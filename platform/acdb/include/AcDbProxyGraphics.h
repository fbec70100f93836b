// Proxy graphics: what a custom entity looks like, saved beside its data so that programs that
// do not know its class can still show it.
//
// With PROXYGRAPHICS at 1 (the default, kept in the drawing's header as $PROXYGRAPHICS) a DXF
// file gets, in the "AcDbEntity" part of each custom entity (one whose class is not the
// database's own), group 92 with the byte count of the entity's graphics stream and the stream
// itself in 310 chunks of at most 127 bytes. The stream is made by the maker the graphics side
// sets (setProxyGraphicsFactory); without one nothing is written. An entity whose class is not
// loaded keeps the stream it was read with and is saved with it unchanged; an entity whose class
// is loaded is drawn anew at every save. At 0 no graphics are written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "acadstrc.h"
#include "adesk.h"

class AcDbDatabase;
class AcDbEntity;

namespace acdb {

Adesk::Int16 proxyGraphics(const AcDbDatabase* db);
// eInvalidInput for a value other than 0 and 1.
Acad::ErrorStatus setProxyGraphics(AcDbDatabase* db, Adesk::Int16 value);

// Makes the graphics streams of the custom entities of one save.
class ProxyGraphicsMaker {
public:
    virtual ~ProxyGraphicsMaker() = default;
    // The entity's graphics stream, replacing `stream`; false when there is nothing to keep.
    virtual bool make(AcDbEntity* entity, std::vector<std::uint8_t>& stream) = 0;
};

// Called once per save with the database being saved; may answer null.
using ProxyGraphicsFactory = std::function<std::unique_ptr<ProxyGraphicsMaker>(AcDbDatabase* db)>;
void setProxyGraphicsFactory(ProxyGraphicsFactory factory);
const ProxyGraphicsFactory& proxyGraphicsFactory();

// Whether the entity's class is a custom one whose graphics are saved.
bool hasProxyGraphics(const AcDbEntity* entity);

}  // namespace acdb
