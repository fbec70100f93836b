/*
 * Holds the formulas that turn installation values into one signed sum per category, and stores
 * them in the drawing. The constructor fills the lists with the standard formulas, and reading a
 * drawing replaces them. selectedValue evaluates the formula whose list index is selected, so the
 * order within a list is part of the stored meaning.
 */
#include "ArchFormeln.h"

TUNDREL_DEFINE_MEMBERS(ArchFormelnDispProps, AecDbDispProps, ARCH_WIN_FORMELN_DISP_PROPS)

// The one mixed-case DXF name of the module, filed exactly so.
TUNDREL_DEFINE_CARRIER_REP(ArchFormelnDispRep, AecDbDispRepWindowPlan, ARCH_WIN_ArchFormeln_DISP_REP, 47,
                           ArchFormelnDispProps)
TUNDREL_DEFINE_CARRIER_REP(ArchFormelnAssemblyDispRep, AecDbDispRepWindowAssemblyPlan, ARCH_ASSEMBLY_FORMELN_DISP_REP, 47,
                           ArchFormelnDispProps)

CFormelDef::CFormelDef(const CFormelDef* other)
    : m_cStrName(other->m_cStrName), m_nCategory(other->m_nCategory), m_nTermCount(other->m_nTermCount),
      m_aTerms(other->m_aTerms) {}

// Members are initialised in the order of their declaration, so the terms are counted before they
// are moved away. Moving m_aTerms ahead of m_nTermCount in the class would make the count wrong.
CFormelDef::CFormelDef(std::wstring name, int category, std::vector<Adesk::Int32> terms)
    : m_cStrName(std::move(name)), m_nCategory(static_cast<Adesk::UInt8>(category)),
      m_nTermCount(static_cast<Adesk::Int16>(terms.size())), m_aTerms(std::move(terms)) {}

// A repeated term counts each time: {-1, -1, -2, -2} with value 1 = 10 and value 2 = 15 gives -50.
// The selections start at 0, so the first formula added to a category is the one in force.
ArchFormelnDispProps::ArchFormelnDispProps() {
    add(0, L"Standard", {-1, -1, -2, -2});
    add(0, L"Mit Bautoleranz", {1, 1, 2, 2, 5, 5});
    add(1, L"Standard", {-1, -3});
    add(1, L"Putz/Dämmung 2x", {3, 3, 4, 4});
    add(2, L"Standard", {7, -11});
    add(2, L"Stm / OO bis 2000", {10, -11});
    // Has no terms, so its value is 0.
    add(3, L"Standard", {});
    add(3, L"ÖNORM", {-11});
}

// The category is used as an index without a check and must be 0 to 3. The count is kept equal to
// the length of the list.
void ArchFormelnDispProps::add(int category, const wchar_t* name, std::vector<Adesk::Int32> terms) {
    m_aFormeln[category].push_back(std::make_unique<CFormelDef>(name, category, std::move(terms)));
    m_anFormelCount[category] = static_cast<Adesk::Int16>(m_aFormeln[category].size());
}

double ArchFormelnDispProps::selectedValue(int category, const double (&values)[12]) const {
    if (category < 0 || category >= kCategories) return 0.0;
    const auto& list = m_aFormeln[category];
    const int selected = m_anSelected[category];
    if (selected < 0 || selected >= static_cast<int>(list.size())) return 0.0;
    double value = 0.0;
    // A term's size is the index itself, so values[0] is never read. For {7, -11}, value 7 = 100
    // and value 11 = 15 give 85.
    for (Adesk::Int32 term : list[selected]->m_aTerms) {
        if (term >= 1 && term <= 11) value += values[term];
        else if (term <= -1 && term >= -11) value -= values[-term];
    }
    return value;
}

TUNDREL_DEFINE_PLAIN_PROPS(ArchFormelnDispProps)

namespace {

// The number of terms is taken from the list and not from m_nTermCount, so it matches the terms
// that follow. The category is not written, because the reader knows it from the position in the
// file. Terms are narrowed to 16 bits.
void writeFormulas(AcDbDwgFiler* filer, const std::vector<std::unique_ptr<CFormelDef>>& list) {
    for (const auto& formula : list) {
        filer->writeString(formula->m_cStrName);
        filer->writeInt16(static_cast<Adesk::Int16>(formula->m_aTerms.size()));
        for (Adesk::Int32 term : formula->m_aTerms) filer->writeInt16(static_cast<Adesk::Int16>(term));
    }
}

// Replaces the whole list, including the standard formulas. The filer's status is checked before
// each formula and term, so a count larger than the data ends the loop at the first failed read;
// the formula being read then is still added. A count of 0 or less leaves the list empty.
void readFormulas(AcDbDwgFiler* filer, std::vector<std::unique_ptr<CFormelDef>>& list, int category, int count) {
    list.clear();
    for (int i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        auto formula = std::make_unique<CFormelDef>();
        filer->readString(formula->m_cStrName);
        Adesk::Int16 terms = 0;
        filer->readInt16(&terms);
        for (int t = 0; t < terms && filer->filerStatus() == Acad::eOk; ++t) {
            Adesk::Int16 term = 0;
            filer->readInt16(&term);
            formula->m_aTerms.push_back(term);
        }
        formula->m_nTermCount = static_cast<Adesk::Int16>(formula->m_aTerms.size());
        formula->m_nCategory = static_cast<Adesk::UInt8>(category);
        list.push_back(std::move(formula));
    }
}

}  // namespace

Acad::ErrorStatus ArchFormelnDispProps::dwgOutFields(AcDbDwgFiler* filer) const {
    return tundrel::writePlainProps(this, filer, [&] {
        for (int c = 0; c < 3; ++c) filer->writeInt16(static_cast<Adesk::Int16>(m_aFormeln[c].size()));
        for (int c = 0; c < 3; ++c) filer->writeInt16(m_anSelected[c]);
        for (int c = 0; c < 3; ++c) writeFormulas(filer, m_aFormeln[c]);
        // Category 3 follows as a block of its own, so the part before it has the same layout as
        // in data version 1.
        filer->writeInt16(static_cast<Adesk::Int16>(m_aFormeln[3].size()));
        filer->writeInt16(m_anSelected[3]);
        writeFormulas(filer, m_aFormeln[3]);
    });
}

Acad::ErrorStatus ArchFormelnDispProps::dwgInFields(AcDbDwgFiler* filer) {
    return tundrel::readPlainProps(this, filer, [&](Adesk::Int16 dataVersion) {
        for (int c = 0; c < 3; ++c) filer->readInt16(&m_anFormelCount[c]);
        for (int c = 0; c < 3; ++c) filer->readInt16(&m_anSelected[c]);
        for (int c = 0; c < 3; ++c) readFormulas(filer, m_aFormeln[c], c, m_anFormelCount[c]);
        // Older data has no category 3: its list and selection stay as they were, in a new object
        // the two standard formulas with the first selected.
        if (dataVersion >= 2) {
            filer->readInt16(&m_anFormelCount[3]);
            filer->readInt16(&m_anSelected[3]);
            readFormulas(filer, m_aFormeln[3], 3, m_anFormelCount[3]);
        }
        // Reading may have stopped early, so the counts from the file are replaced by the real
        // list lengths. Selections are left alone; selectedValue copes with one outside its list.
        for (int c = 0; c < kCategories; ++c) m_anFormelCount[c] = static_cast<Adesk::Int16>(m_aFormeln[c].size());
    });
}
