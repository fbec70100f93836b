// ArchCRaumbezeichnung: a room name of the drawing's list, the dictionary "ZUB_RAUMBEZEICHNUNG"
// inside "ARCH", with the floor covering and the room usage a new room of that name gets.
//
// Own members: id 0 default floor covering (an ArchCBodenbelag), id 1 default room usage (a room
// style that the spaces module knows); both hard pointers, null at first. Room usages are named
// and found only through the spaces module (KavrinCommon18.h): without it they stay null or
// unchanged.
//
// Links into another drawing: the covering is found there by its unique name (created or copied
// there when missing), the room usage by its name, else the target's standard room usage, else
// null. An entry never keeps ids of another drawing.
#pragma once

#include "ArchCBasisNOD.h"
#include "KavrinCommon18.h"

class CWnd;

class KAVRINCOMMON18_EXPORT ArchCRaumbezeichnung : public ArchCBasisNOD {
public:
    ACRX_DECLARE_MEMBERS(ArchCRaumbezeichnung);
    ArchCRaumbezeichnung();
    ~ArchCRaumbezeichnung() override;

    static CString m_cStrDictName;

    const ZUB_CStdMember& getStdMember() const;
    void setFromStdMember(const ZUB_CStdMember& member);
    static CString getDictionaryName();
    CString getcStrDictName() override;

    // Names this new object, points it at the covering "STANDARD" and the standard room usage of
    // `pDb` and enters it there; 1 when the drawing owns it.
    int init(const CString& name, AcDbDatabase* pDb);
    // A copy of `other` entered in `pDb`. Within the drawing of `other` both ids are taken as
    // they are; into another drawing they are looked up there (a covering of that name is
    // created when missing).
    int init(const ArchCRaumbezeichnung* other, AcDbDatabase* pDb);
    static int initStandard(AcDbDatabase* pDb);
    static AcDbObjectId getIdSTANDARD(AcDbDatabase* pDb);
    static int getIdFromUnicName(AcDbObjectId& id, const CString& name, AcDbDatabase* pDb);
    static int openForRead(ArchCRaumbezeichnung*& pObj, const CString& name, AcDbDatabase* pDb);
    static int openForWrite(ArchCRaumbezeichnung*& pObj, const CString& name, AcDbDatabase* pDb);
    static int openForRead(ArchCRaumbezeichnung*& pObj, AcDbDatabase* pDb);
    static int openForWrite(ArchCRaumbezeichnung*& pObj, AcDbDatabase* pDb);
    static int fillListBox(CWnd* pWnd, int combo, AcDbDatabase* pDb);
    static int exportToOtherDrawing(const CString& name);
    static int importFromOtherDrawing(const CString& name);
    // Appends to `ids` every room name of `pDb` whose default room usage is `id`, each once; 0
    // when an entry could not be read (the others are still seen).
    static int findRaumbezeichnungenWithRaumart(const AcDbObjectId& id, AcDbObjectIdArray& ids,
                                                AcDbDatabase* pDb);

    AcDbObjectId getIdVorgabeBelag() const;
    void setIdVorgabeBelag(const AcDbObjectId& id);
    AcDbObjectId getIdVorgabeRaumart() const;
    void setIdVorgabeRaumart(const AcDbObjectId& id);
    // The unique name of the default covering; empty when it cannot be opened or is none.
    CString getcStrVorgabeBelag() const;
    // The name the spaces module gives the default room usage; empty when it cannot tell.
    CString getcStrVorgabeRaumart() const;

    // Takes the data and time stamp of another room name, then finds its covering and room usage
    // by name in this entry's drawing (a room usage not found there stays as it was).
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
    // How a covering missing in the target drawing is supplied.
    enum class MissingBelag { kCreateByName, kCopySource };
    // Points this entry at the covering named `belagName` of `target` (step skipped for an
    // empty name). `sourceBelag` is the source entry's covering, copied when `how` says so.
    void linkBelag(AcDbDatabase* target, const CString& belagName, const AcDbObjectId& sourceBelag,
                   MissingBelag how);
    // Points this entry at the room usage named `raumartName` in `target`; when the spaces module
    // does not find it, at the target's standard room usage or null, or (`nameOnly`) unchanged.
    void linkRaumart(AcDbDatabase* target, const CString& raumartName, bool nameOnly);

    Adesk::Int16 m_version = 1;
    ZUB_CStdMember m_ownMember;
};
