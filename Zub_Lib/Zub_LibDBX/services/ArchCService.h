// Product variables: named settings of the running product that a module outside this system
// keeps. It registers a runtime class "ArchCService" (deriving from this interface, and creating
// its instances) and a service of the same name. Without the service every read returns 0 with
// its output untouched and every write returns 0; nothing is reported.
#pragma once

#include "CString.h"
#include "adsdef.h"
#include "rxobject.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

inline constexpr wchar_t kArchCServiceName[] = L"ArchCService";

// The operations of the service, in this order after those of AcRxObject; nonzero is success.
class DORVAN18_EXPORT ArchCService : public AcRxObject {
public:
    ~ArchCService() override;

    virtual int setVarRb(const ACHAR* name, const resbuf* value) = 0;
    virtual int getVarRb(const ACHAR* name, resbuf* value) = 0;
    virtual int getVarInt(const ACHAR* name, int& value) = 0;
    virtual int getVarDouble(const ACHAR* name, double& value) = 0;
    virtual int getVarString(const ACHAR* name, CString& value) = 0;
    virtual int setVarInt(const ACHAR* name, int value) = 0;
    virtual int setVarDouble(const ACHAR* name, double value) = 0;
    virtual int setVarString(const ACHAR* name, const ACHAR* value) = 0;
};

DORVAN18_EXPORT int GetPlavexVarInt(const ACHAR* name, int& value);
DORVAN18_EXPORT int GetPlavexVarShort(const ACHAR* name, short& value);  // low 16 bits, on success
DORVAN18_EXPORT int GetPlavexVarDouble(const ACHAR* name, double& value);
DORVAN18_EXPORT int GetPlavexVarString(const ACHAR* name, CString& value);
DORVAN18_EXPORT int SetPlavexVarInt(const ACHAR* name, int value);
DORVAN18_EXPORT int SetPlavexVarShort(const ACHAR* name, short value);
DORVAN18_EXPORT int SetPlavexVarDouble(const ACHAR* name, double value);
DORVAN18_EXPORT int SetPlavexVarString(const ACHAR* name, const ACHAR* value);
DORVAN18_EXPORT int GetPlavexVarRb(const ACHAR* name, resbuf* value);
DORVAN18_EXPORT int SetPlavexVarRb(const ACHAR* name, const resbuf* value);
