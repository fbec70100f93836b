// ArchOpenBlocksPersReactor: the persistent reactor attached to the blocks of openings.
// Registered under the parent AcDbObject with the DXF name "ARCH_OPENINGS_BLOCK".
//
// Only the registration is here so far; the reactor's notifications come with the persistent
// block reactor itself.
#pragma once

#include "AcDbObject.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT ArchOpenBlocksPersReactor : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(ArchOpenBlocksPersReactor);
    ArchOpenBlocksPersReactor();
    ~ArchOpenBlocksPersReactor() override;
};
