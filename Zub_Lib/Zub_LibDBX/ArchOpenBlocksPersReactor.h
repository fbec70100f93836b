// ArchOpenBlocksPersReactor: the persistent reactor that a block reference of an opening carries.
// When an attribute tagged "T_BKL" (any case) of the reference is modified, it copies the
// attribute's text into its element's extended data of "PLAVEX-ARCH", as the item after the
// label "BRAND_KL" (any case).
//
// The reactor objects live in the dictionary "ARCH_OPEN_BLOCK_PERS_OBJ_REACTOR" inside "ARCH",
// one per watched reference, under the key "REACTOR_ID" followed by the reference's handle.
// Registered under AcDbObject with the DXF name "ARCH_OPENINGS_BLOCK".
//
// Filing after the host's fields: DWG the version (Int16, 1) and the element as a soft pointer;
// DXF 100 "ArchOpenBlocksPersReactor", 170 version, 330 element. A newer version than 1 is
// refused with eMakeMeProxy (301) from DWG and DXF alike.
#pragma once

#include "AcDbObject.h"
#include "AcDbObjectId.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbDatabase;

class DORVAN18_EXPORT ArchOpenBlocksPersReactor : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(ArchOpenBlocksPersReactor);
    ArchOpenBlocksPersReactor();
    explicit ArchOpenBlocksPersReactor(const AcDbObjectId& elementId);
    ~ArchOpenBlocksPersReactor() override;

    // While the flag is not 0 every reactor of the class does nothing; 0 at load.
    static void SetStillReactor(int still);
    // The object's first persistent reactor (of any class) into `reactorId`: 1, else 0 with the
    // id untouched.
    static int hasIt(const AcDbObject* object, AcDbObjectId& reactorId);
    // The reactor object of the block reference in the database: the one stored under its key,
    // or a new one for the element entered there. Null without a reference or on failure.
    static AcDbObjectId getPersistentObjReactor(AcDbDatabase* database, const AcDbObject* blockRef,
                                                const AcDbObjectId& elementId);
    // Lets the block reference carry the element's reactor, unless it carries a persistent
    // reactor already. The reference is upgraded to write when needed and stays open for the
    // caller to close.
    static void AppendBlockRef(AcDbObject* blockRef, const AcDbObjectId& elementId);
    static void AppendBlockRef(const ads_name blockRef, const AcDbObjectId& elementId);

    AcDbObjectId elementId() const;

    void modified(const AcDbObject* dbObj) override;
    void subObjModified(const AcDbObject* dbObj, const AcDbObject* subObj) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    static Adesk::Int16 m_nVersion;
    static int m_bStillReactor;
    AcDbObjectId m_elementId;
};
