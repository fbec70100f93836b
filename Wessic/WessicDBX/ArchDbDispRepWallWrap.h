// The wall display representation of the room finder: draws nothing of a wall but its plan
// outline rings. The finder puts it into the display set it draws walls with and switches it
// into its finder mode while the walls draw.
#pragma once

#include "AecDbWall.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

class WESSICDBX_EXPORT ArchDbDispRepWallWrap : public AecDbDispRepWallPlan {
public:
    ACRX_DECLARE_MEMBERS(ArchDbDispRepWallWrap);
    static constexpr Adesk::Int16 m_AecBirthVersionArchDbDispRepWallWrap = 20;
    static constexpr Adesk::Int16 m_AecCurrentVersionArchDbDispRepWallWrap = 30;

    // The finder's switch: 1 while the finder lets walls draw, 0 otherwise.
    static void setbIsArchInternalUse(const int& value);
    static int isArchInternalUse();

    // 16 for a null id; 46 when the id is not of a wrapper (or a proxy); else the open status.
    static Acad::ErrorStatus open(ArchDbDispRepWallWrap*& wrapper, AcDbObjectId id, AcDb::OpenMode mode,
                                  bool openErased = false);
    // As open, the object taken from the top transaction of the id's database: 16 for a null
    // id; drawings of this host carry no transaction manager, so any other id answers 3.
    static Acad::ErrorStatus openTrans(ArchDbDispRepWallWrap*& wrapper, AcDbObjectId id, AcDb::OpenMode mode,
                                       bool openErased = false);

    Adesk::Int16 AecBirthVersion() const override { return m_AecBirthVersionArchDbDispRepWallWrap; }
    Adesk::Int16 AecCurrentVersion() const override { return m_AecCurrentVersionArchDbDispRepWallWrap; }
    void viewTypeDisplayName(std::wstring& name) const override;
    Adesk::Boolean drawFull(AecDisplayDrawData& data) override;

    // DWG: the plan representation's fields, then the version (30). Versions 20 to 29 carry one
    // more Boolean, which is skipped; a version above 30 is refused with 301.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    // Nothing to a DXF file (1); DXF input only into an existing object.
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

    static void* operator new[](std::size_t) noexcept { return nullptr; }
    static void operator delete[](void*) noexcept {}
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p) { ::operator delete(p); }

private:
    static int m_bIsArchInternalUse;
};
