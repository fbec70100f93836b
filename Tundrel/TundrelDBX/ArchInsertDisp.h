// The installation representations of doors, windows and window assemblies: they draw nothing
// and carry the installation values as their display properties. The plan representations
// find them by their display name.
#pragma once

#include <string>
#include <vector>

#include "AecDbOpening.h"
#include "AecDispProps.h"
#include "TundrelClass.h"

// The installation values of windows and window assemblies, in storage order (lengths in
// drawing units), and the fire-protection class.
struct ArchWindowInsertValues {
    double m_dValue0 = 0.0;
    double m_dValue5 = 0.0;
    double m_dValue1 = 0.0;
    double m_dValue4 = 0.0;
    double m_dValue2 = 0.0;
    double m_dValue3 = 0.0;
    double m_dValue6 = 0.0;
    double m_dValue10 = 0.06;
    double m_dValue9 = 0.06;
    double m_dValue7 = 0.02;
    double m_dValue11 = 0.15;
    Adesk::Int16 m_bShowFireClass = 0;
    std::wstring m_cStrFireClass;
};

// The properties of the installation representations. DWG after the host's fields: version 30,
// the (empty) components, the data version, then the values of the kind (older data versions
// hold fewer; a newer one is refused with 301).
class TUNDRELDBX_EXPORT ArchDoorInsertDispProps : public AecDbDispProps {
public:
    TUNDREL_DECLARE_PLAIN_PROPS(ArchDoorInsertDispProps)
    static constexpr Adesk::Int16 kDataVersion = 2;
    double m_dDoorValue0 = 0.15;
    double m_dDoorValue1 = 0.0;
    double m_dDoorValue2 = 0.0;
    double m_dDoorValue3 = 0.06;
    double m_dDoorValue4 = 0.06;
    double m_dDoorValue5 = 0.0;
    Adesk::Int16 m_nDataVersion = kDataVersion;
    Adesk::Int16 m_nDoorMode = 0;
    Adesk::Int16 m_bShowFireClass = 0;
    std::wstring m_cStrFireClass;
    Adesk::Int16 m_bFireClassText2 = 0;
    Adesk::Int16 m_bWriteFireClass = 0;
    Adesk::Int16 m_nDoorSpare = 0;
    std::wstring m_cStrFireClass2;
};

class TUNDRELDBX_EXPORT ArchWindowInsertDispProps : public AecDbDispProps, public ArchWindowInsertValues {
public:
    TUNDREL_DECLARE_PLAIN_PROPS(ArchWindowInsertDispProps)
    static constexpr Adesk::Int16 kDataVersion = 3;
    Adesk::Int16 m_nDataVersion = kDataVersion;
};

class TUNDRELDBX_EXPORT ArchAssemblyInsertDispProps : public AecDbDispProps, public ArchWindowInsertValues {
public:
    TUNDREL_DECLARE_PLAIN_PROPS(ArchAssemblyInsertDispProps)
    static constexpr Adesk::Int16 kDataVersion = 4;
    double m_dValue8 = 0.06;
    Adesk::Int16 m_nDataVersion = kDataVersion;
};

TUNDREL_DECLARE_CARRIER_REP(ArchDoorInsertDispRep, AecDbDispRepDoorPlan)

TUNDREL_DECLARE_CARRIER_REP(ArchWindowInsertDispRep, AecDbDispRepWindowPlan)

TUNDREL_DECLARE_CARRIER_REP(ArchAssemblyInsertDispRep, AecDbDispRepWindowAssemblyPlan)
