// ArchCPreferences: the base class of the per-drawing settings objects in the dictionary
// "ZUB_PREFERENCES" inside "ARCH". It fixes the dictionary, adds its own object version and
// looks settings up by their preferences name (the dictionary key). Registered under the parent
// ArchCBasisNOD without a DXF name.
#pragma once

#include "ArchCBasisNOD.h"

class DORVAN18_EXPORT ArchCPreferences : public ArchCBasisNOD {
public:
    ACRX_DECLARE_MEMBERS(ArchCPreferences);
    ~ArchCPreferences() override;

    CString getcStrDictName() override;
    static CString getDictionaryName();
    // Copies the time stamp of another preferences object; 0 for other classes.
    int setFrom(const ArchCBasisNOD* other) override;

    // The entry with key `name`: 1 with its id, 0 (null id) when missing.
    static int getIdFromPrefName(AcDbObjectId& id, const CString& name, AcDbDatabase* pDb);
    // The entry with key `name`, open; an entry of another class is reported and gives 0.
    static int openForRead(ArchCPreferences*& pObj, const CString& name, AcDbDatabase* pDb);
    static int openForWrite(ArchCPreferences*& pObj, const CString& name, AcDbDatabase* pDb);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    ArchCPreferences();

private:
    static int openTyped(ArchCPreferences*& pObj, const CString& name, AcDbDatabase* pDb,
                         bool forWrite);

    Adesk::Int16 m_prefVersion = 1;
};
