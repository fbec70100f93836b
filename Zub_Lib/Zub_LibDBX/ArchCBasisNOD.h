// ArchCBasisNOD: the base class of the named settings and list objects kept in the product
// dictionary "ARCH" of a drawing. Registered under the parent AcDbObject without a DXF name; it
// is never made from a file as itself, only its derived classes are.
//
// Only the registration is here so far: the member store, the unique name, the dictionary
// machinery and the filing come with the drawing-stored settings.
#pragma once

#include "AcDbObject.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT ArchCBasisNOD : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(ArchCBasisNOD);
    ~ArchCBasisNOD() override;

    // Takes the settings of another object of the same kind; 1 on success.
    virtual int setFrom(const ArchCBasisNOD* other) = 0;

protected:
    ArchCBasisNOD();
};
