#include "ArchOpenBlocksPersReactor.h"

#include "rxclass.h"

ACRX_DXF_DEFINE_MEMBERS(ArchOpenBlocksPersReactor, AcDbObject, AcDb::kDHL_CURRENT, 0, 0,
                        ARCH_OPENINGS_BLOCK, Dorvan16)

ArchOpenBlocksPersReactor::ArchOpenBlocksPersReactor() = default;
ArchOpenBlocksPersReactor::~ArchOpenBlocksPersReactor() = default;
