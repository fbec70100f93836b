// AcDbXrecord: an object holding a list of groups (result-buffer chain) for applications.
//
// rbChain gives a copy of the list (the caller releases it with acutRelRb); setFromRbChain
// replaces it (write access). Any group code of the DXF format is accepted except 5 and 105;
// id groups carry entity names.
#pragma once

#include "AcDbDxfItem.h"
#include "AcDbObject.h"

class AcDbXrecord : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbXrecord);
    AcDbXrecord();
    ~AcDbXrecord() override;

    Acad::ErrorStatus rbChain(resbuf** ppRb, AcDbDatabase* auxDb = nullptr) const;
    // eInvalidResBuf (nothing changes) for a node whose type is no group code.
    Acad::ErrorStatus setFromRbChain(const resbuf& pRb, AcDbDatabase* auxDb = nullptr);
    bool isXlateReferences() const;
    void setXlateReferences(bool translate);

    // The groups as plain items.
    const AcDbDxfItemList& items() const;

    // DWG: Int32 count, then per item Int16 group code and the value by its type; Boolean
    // translate-references. DXF: 100 "AcDbXrecord", 280 merge style, then the groups.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    AcDbDxfItemList m_items;
    bool m_xlateReferences = true;
};
