// ArchCBodenbelag: a floor covering of the drawing's covering list, the dictionary
// "ZUB_BODENBELAG" inside "ARCH". A covering is only its unique name and time stamp; its member
// store is laid out empty. Rooms and room names refer to coverings by id.
//
// Unlike the other designation lists, looking a covering up by name creates it when the list
// exists but has no covering of that name, so getIdSTANDARD yields "STANDARD" once the drawing
// has a covering list at all (initStandard makes one).
#pragma once

#include "ArchCBasisNOD.h"
#include "KavrinCommon18.h"

class CWnd;

class KAVRINCOMMON18_EXPORT ArchCBodenbelag : public ArchCBasisNOD {
public:
    ACRX_DECLARE_MEMBERS(ArchCBodenbelag);
    ArchCBodenbelag();
    ~ArchCBodenbelag() override;

    static CString m_cStrDictName;

    const ZUB_CStdMember& getStdMember() const;
    void setFromStdMember(const ZUB_CStdMember& member);
    static CString getDictionaryName();
    CString getcStrDictName() override;

    // Names this new object and enters it in `pDb` (null: the working drawing); 1 when the drawing
    // owns it (the caller closes it), 0 when the caller still owns it.
    int init(const CString& name, AcDbDatabase* pDb);
    // The same with the name of `other`; 0 for a null `other`.
    int init(const ArchCBodenbelag* other, AcDbDatabase* pDb);
    // Makes sure `pDb` has the covering "STANDARD"; 1 when it has it afterwards.
    static int initStandard(AcDbDatabase* pDb);
    // The covering "STANDARD", created when the list exists without it; null without a list.
    static AcDbObjectId getIdSTANDARD(AcDbDatabase* pDb);
    // The covering of unique name `name` (exact); one is created when the list has none of that
    // name. 1 with its id; 0 with a null id when the list is missing or the creation fails.
    static int getIdFromUnicName(AcDbObjectId& id, const CString& name, AcDbDatabase* pDb);
    // The covering of that unique name (or "STANDARD"), open; the caller closes it. Nothing is
    // created here; 0 when there is no such covering.
    static int openForRead(ArchCBodenbelag*& pObj, const CString& name, AcDbDatabase* pDb);
    static int openForWrite(ArchCBodenbelag*& pObj, const CString& name, AcDbDatabase* pDb);
    static int openForRead(ArchCBodenbelag*& pObj, AcDbDatabase* pDb);
    static int openForWrite(ArchCBodenbelag*& pObj, AcDbDatabase* pDb);
    // The unique names into a list box (`combo` 0) or combo box, item data the ids; 0 for a null
    // window or a drawing without the list.
    static int fillListBox(CWnd* pWnd, int combo, AcDbDatabase* pDb);
    static int exportToOtherDrawing(const CString& name);
    static int importFromOtherDrawing(const CString& name);
    // Appends to `ids` every room name of the working drawing whose default covering is `id`,
    // each once; 0 when an entry of the room names could not be read (the others are still seen).
    static int findRaumbezeichnungenWithBelag(const AcDbObjectId& id, AcDbObjectIdArray& ids);

    // Takes the store and time stamp of another covering; 0 for another class.
    int setFrom(const ArchCBasisNOD* other) override;
    // A copy in `pDb`, else in the side drawing of an export; 0 without either.
    int copyToOtherDrawing(AcDbDatabase* pDb) override;
    // A copy of this covering of the side drawing in the working drawing; "STANDARD" is not
    // copied (1).
    int copyFromOtherDrawing() override;
    void setModifiedNow() override;
    void performUpdate(ZUB_CStdMember::eMemberType memberType, int index) override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    Adesk::Int16 m_version = 1;
    ZUB_CStdMember m_ownMember;  // no members
};
