// The sibling modules of the maker that DorvanUI knows by file name: told of a change of language
// through their hooks, in table order, and, by the main and tools modules, whether the full
// product lies beside DorvanUI.
#pragma once

#include <array>

struct DorvanUISibling {
    const wchar_t* fileName;
    const char* hookName;  // exported function taking the Windows primary language id
};

inline constexpr std::array<DorvanUISibling, 12> kDorvanUISiblings{{
    {L"HoldrakValues.arx", "InitHoldrakValuesLang"},
    {L"HoldrakTools.arx", "InitHoldrakToolsLang"},
    {L"Holdrak.arx", "InitHoldrakLang"},
    {L"Kavrin.Dbx", "InitZubSpacesLang"},
    {L"Kavrin.Arx", "InitZubSpacesLang"},
    {L"HoldrakStorey.arx", "InitHoldrakStoreyLang"},
    {L"HoldrakToolBox.arx", "InitHoldrakToolBoxLang"},
    {L"HoldrakProjects.arx", "InitHoldrakProjectsLang"},
    {L"HoldrakDim.arx", "InitHoldrakDimLang"},
    {L"HoldrakRoofs.arx", "InitHoldrakRoofsLang"},
    {L"HoldrakRoads.arx", "InitHoldrakRoadsLang"},
    {L"Dorvan.Dbx", "InitDorvanDbxLang"},
}};

// The rows of the product's tools module and main module.
inline constexpr const DorvanUISibling& kToolsModule = kDorvanUISiblings[1];
inline constexpr const DorvanUISibling& kMainModule = kDorvanUISiblings[2];
