// ArchCHierarchiebezeichnung: a hierarchy designation of the drawing's list, the dictionary
// "ZUB_HIERARCHIEBEZEICHNUNG" inside "ARCH", with the settings for numbering the rooms below it
// and the designations that may stand below it.
//
// Own members: int 0 fill room numbers (1), int 1 digits to fill to (3), string 0 fill character
// ("0"), string 1 separator ("-"), id array 0 possible children (hard pointers).
#pragma once

#include "ArchCBasisNOD.h"
#include "KavrinCommon18.h"

class CWnd;

class KAVRINCOMMON18_EXPORT ArchCHierarchiebezeichnung : public ArchCBasisNOD {
public:
    ACRX_DECLARE_MEMBERS(ArchCHierarchiebezeichnung);
    ArchCHierarchiebezeichnung();
    ~ArchCHierarchiebezeichnung() override;

    static CString m_cStrDictName;

    const ZUB_CStdMember& getStdMember() const;
    void setFromStdMember(const ZUB_CStdMember& member);
    static CString getDictionaryName();
    CString getcStrDictName() override;

    int init(const CString& name, AcDbDatabase* pDb);
    // A copy of `other` (name, numbering settings, children) entered in `pDb`. Into another
    // drawing than the one of `other`, each child is replaced by the entry of the same unique
    // name there, and children the target lacks are left out.
    int init(const ArchCHierarchiebezeichnung* other, AcDbDatabase* pDb);
    static int initStandard(AcDbDatabase* pDb);
    // "STANDARD"; null when missing.
    static AcDbObjectId getIdSTANDARD(AcDbDatabase* pDb);
    // 1 when the list exists (the id null when no entry has the name), else 0.
    static int getIdFromUnicName(AcDbObjectId& id, const CString& name, AcDbDatabase* pDb);
    static int openForRead(ArchCHierarchiebezeichnung*& pObj, const CString& name, AcDbDatabase* pDb);
    static int openForWrite(ArchCHierarchiebezeichnung*& pObj, const CString& name, AcDbDatabase* pDb);
    static int openForRead(ArchCHierarchiebezeichnung*& pObj, AcDbDatabase* pDb);
    static int openForWrite(ArchCHierarchiebezeichnung*& pObj, AcDbDatabase* pDb);
    static int fillListBox(CWnd* pWnd, int combo, AcDbDatabase* pDb);
    static int exportToOtherDrawing(const CString& name);
    static int importFromOtherDrawing(const CString& name);
    // Removes the first occurrence of `id` from the possible children of every hierarchy
    // designation of the working drawing; 0 when an entry could not be read (the scan goes on).
    static int removeHierarchiebezeichnungFromPossibleChilds(const AcDbObjectId& id);

    int getbFillRaumnummer() const;
    void setbFillRaumnummer(const int& fill);
    int getiNumFillRaumnummer() const;
    void setiNumFillRaumnummer(const int& digits);
    CString getcStrFillRaumnummer() const;
    void setcStrFillRaumnummer(const CString& fillChar);
    CString getcStrTrennzeichen() const;
    void setcStrTrennzeichen(const CString& separator);
    AcDbObjectIdArray getIdArrayPossibleChilds() const;
    void setIdArrayPossibleChilds(const AcDbObjectIdArray& children);

    int setFrom(const ArchCBasisNOD* other) override;
    // A copy in `pDb`, else in the side drawing of an export; 0 without either.
    int copyToOtherDrawing(AcDbDatabase* pDb) override;
    int copyFromOtherDrawing() override;
    void setModifiedNow() override;
    void performUpdate(ZUB_CStdMember::eMemberType memberType, int index) override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    Adesk::Int16 m_version = 1;
    ZUB_CStdMember m_ownMember;
};
