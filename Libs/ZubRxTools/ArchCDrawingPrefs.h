// ArchCDrawingPrefs: the settings object of Dorvan18 in a drawing, the entry "ZUB_DWG_PREFS" of
// "ZUB_PREFERENCES". It holds the current drawing scale (an index of the scale table: 0 custom,
// 1..21 the listed scales, 12 "M 1:100") in a member store of its own; the scale table itself is ZUB_CScale. Registered under the
// parent ArchCPreferences with the DXF name "ARCH_DWG_PREFS".
#pragma once

#include "ArchCPreferences.h"
#include "ZubScaleIndex.h"

class DORVAN18_EXPORT ArchCDrawingPrefs : public ArchCPreferences {
public:
    ACRX_DECLARE_MEMBERS(ArchCDrawingPrefs);
    ArchCDrawingPrefs();
    ~ArchCDrawingPrefs() override;

    // Makes sure the drawing preferences of `pDb` exist; 1 when they do afterwards.
    static int initStandard(AcDbDatabase* pDb);
    // The current scale of `pDb`; -1 when the drawing has no drawing preferences.
    static zub::eScales getCurrentScale(AcDbDatabase* pDb);
    zub::eScales getCurrentScaleDirect() const;
    // Stores the scale in the working database, creating the drawing preferences when missing.
    static void setCurrentScale(zub::eScales scale);
    static AcDbObjectId getObjectId(AcDbDatabase* pDb);
    static int openForRead(ArchCDrawingPrefs*& pObj, AcDbDatabase* pDb);
    static int openForWrite(ArchCDrawingPrefs*& pObj, AcDbDatabase* pDb);

    // Copies the scale of another drawing-preferences object; 0 for other classes.
    int setFrom(const ArchCBasisNOD* other) override;
    // A copy carrying the scale, entered in `pDb`; 0 without a target.
    int copyToOtherDrawing(AcDbDatabase* pDb) override;
    int copyFromOtherDrawing() override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    static int openTyped(ArchCDrawingPrefs*& pObj, AcDbDatabase* pDb, bool forWrite);
    int copyInto(AcDbDatabase* pDb) const;

    Adesk::Int16 m_dwgPrefVersion = 2;
    ZUB_CStdMember m_ownMember;  // int 0: the current scale
};
