// The formula representations of windows and window assemblies: they draw nothing and carry
// the formula sets as their display properties, which both share.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AecDbOpening.h"
#include "CObject.h"
#include "AecDispProps.h"
#include "TundrelClass.h"

// One formula: a named, signed sum of installation values. A term k from 1 to 11 adds value k,
// a term -k subtracts it.
class TUNDRELDBX_EXPORT CFormelDef : public CObject {
public:
    CFormelDef() = default;
    explicit CFormelDef(const CFormelDef* other);
    CFormelDef(std::wstring name, int category, std::vector<Adesk::Int32> terms);

    std::wstring m_cStrName;
    Adesk::UInt8 m_nCategory = 0;
    Adesk::Int16 m_nTermCount = 0;
    std::vector<Adesk::Int32> m_aTerms;
};

// The formula sets of windows and window assemblies: per category (0 passage width, 1 passage
// height, 2 finished sill height, 3 raw sill height) a list of formulas and the selected one.
// DWG after the host's fields: version 30, the (empty) components, the data version 2, counts,
// selections and formulas of categories 0 to 2, then count, selection and formulas of category
// 3 (data version 2 only). A newer data version is refused with 301.
class TUNDRELDBX_EXPORT ArchFormelnDispProps : public AecDbDispProps {
public:
    TUNDREL_DECLARE_PLAIN_PROPS(ArchFormelnDispProps)
    static constexpr Adesk::Int16 kDataVersion = 2;
    static constexpr int kCategories = 4;
    // With the eight standard formulas, the first of each category selected.
    ArchFormelnDispProps();

    // The value of the selected formula of a category with the installation values 1 to 11
    // (`values[k]`). A selection outside the list counts as an empty formula and terms outside
    // 1 to 11 in size are ignored: stored formula sets stay as they are.
    double selectedValue(int category, const double (&values)[12]) const;

    Adesk::Int16 m_nDataVersion = kDataVersion;
    std::array<Adesk::Int16, kCategories> m_anFormelCount{};
    std::array<Adesk::Int16, kCategories> m_anSelected{};
    std::array<std::vector<std::unique_ptr<CFormelDef>>, kCategories> m_aFormeln;

private:
    void add(int category, const wchar_t* name, std::vector<Adesk::Int32> terms);
};

TUNDREL_DECLARE_CARRIER_REP(ArchFormelnDispRep, AecDbDispRepWindowPlan)

TUNDREL_DECLARE_CARRIER_REP(ArchFormelnAssemblyDispRep, AecDbDispRepWindowAssemblyPlan)
