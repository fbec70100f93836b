/*
 * Gives ArchCBasisNOD its runtime class, which cannot create instances itself.
 */
#include "ArchCBasisNOD.h"

#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(ArchCBasisNOD, AcDbObject)

ArchCBasisNOD::ArchCBasisNOD() = default;
ArchCBasisNOD::~ArchCBasisNOD() = default;
