// The display properties with which area groups are labelled: ArchAreaGroupDispProps for the
// area-group representation, ArchAreaGroupPaDispProps, a sister set of the same kind for
// partial-area groups. Each holds one entity display component for its texts. Both are kept in
// DWG data only (AEC version 30, data version 1); DXF files get none of their own values.
#pragma once

#include <string>
#include <vector>

#include "AecDispProps.h"

#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

// The members every area-group properties class shares: AEC versions, open by id, filing.
#define MELVOR_DISP_PROPS_MEMBERS(CLASS)                                                                 \
    ACRX_DECLARE_MEMBERS(CLASS);                                                                          \
    static constexpr Adesk::Int16 m_AecBirthVersion##CLASS = 20;                                          \
    static constexpr Adesk::Int16 m_AecCurrentVersion##CLASS = 30;                                        \
    /* 16 for a null id, 46 for an object of another class, else the status of the open. */            \
    static Acad::ErrorStatus open(CLASS*& props, AcDbObjectId id, AcDb::OpenMode mode,                    \
                                  bool openErased = false);                                               \
    /* Through the transaction manager of the id's drawing: 16 for a null id, else 3 (drawings here */   \
    /* carry none). */                                                                                    \
    static Acad::ErrorStatus openTrans(CLASS*& props, AcDbObjectId id, AcDb::OpenMode mode,               \
                                       bool openErased = false);                                          \
    CLASS();                                                                                              \
    ~CLASS() override;                                                                                    \
    Acad::ErrorStatus audit(AcDbAuditInfo* info) override;                                                \
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;                                          \
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;                                   \
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;                                          \
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;                                   \
    Adesk::Int16 AecBirthVersion() const override { return m_AecBirthVersion##CLASS; }                    \
    Adesk::Int16 AecCurrentVersion() const override { return m_AecCurrentVersion##CLASS; }                \
    /* The base's database defaults and the component's; only while open for write. */                   \
    void subSetDatabaseDefaults(AcDbDatabase* db) override;                                               \
    /* The base's and the component's standard; the text settings keep their values. */                  \
    Acad::ErrorStatus setToStandard(AcDbDatabase* db) override;                                           \
    /* The component's display name and the component. */                                                \
    void getDisplayComponents(std::vector<std::wstring>& names, std::vector<AecDispCompEnt*>& comps) override; \
    /* The text component: the first and only one. */                                                     \
    AecDispCompEnt* TextWidthHeight() { return m_DispComps.at(0); }                                       \
    AecDispComponents m_DispComps

class MELVORDBX_EXPORT ArchAreaGroupDispProps : public AecDbDispProps {
public:
    MELVOR_DISP_PROPS_MEMBERS(ArchAreaGroupDispProps);

    static constexpr Adesk::UInt16 kDataVersion = 1;

    Adesk::Int16 areaCheckOff = 0;  // the filed inverse of showAreaCheck as last read
    double factor = 1.0;
    double areaTextOffset = 10.0;  // metres along the group's x axis to the area text
    double textHeight = 0.35;      // metres
    Adesk::Int16 decimals = 2;
    std::wstring areaSuffix;
    AcDbObjectId textStyle;
    bool showAreaCheck = true;
};

class MELVORDBX_EXPORT ArchAreaGroupPaDispProps : public AecDbDispProps {
public:
    MELVOR_DISP_PROPS_MEMBERS(ArchAreaGroupPaDispProps);

    static constexpr Adesk::UInt16 kDataVersion = 1;

    double textHeight = 0.35;
    Adesk::Int16 decimals = 2;
    std::wstring areaSuffix;
    AcDbObjectId textStyle;
};
