/*
 * Turns the length unit of a drawing's AEC setup into scale factors, works out circle segment
 * counts from the setup's deviation, and changes the unit or the flag. Each function reaches the
 * setup through openSetup, and an empty result leads to a fallback value or to no change. The
 * setup stays open as long as the returned holder lives, so a function that needs it twice ends
 * the first open before the next.
 */
#include "WessicUnits.h"

#include <climits>
#include <cmath>

#include "AecDrawingSetup.h"
#include "ZubDocGuards.h"
#include "detail/ZubScopedObject.h"

namespace {

using zub::detail::ScopedObject;

constexpr short kSegmentsWithoutDeviation = 20;

// Millimetres per unit of a unit code; `metricOthers` makes 18, 28, 29 and 30 metres as well.
double millimetresPerUnit(int unitCode, bool metricOthers) {
    switch (unitCode) {
    case 2: return 1000.0;
    case 19: return 1e9;
    case 20: return 1e6;
    case 21: return 1e5;
    case 22: return 1e4;
    case 23: return 100.0;
    case 24: return 10.0;
    case 26: return 0.001;
    case 27: return 1e-6;
    case 31: return 25.4;
    case 18:
    case 28:
    case 29:
    // getFactorFromCurrentUnits takes these codes as 1, getMillimetresPerUnit as 1000, so for them
    // the two results are not reciprocals.
    case 30: return metricOthers ? 1000.0 : 1.0;
    default: return 1.0;
    }
}

// The drawing setup of `db` open in `mode` (for write it is made when missing); empty on failure.
ScopedObject<AecDbDrawingSetup> openSetup(AcDbDatabase* db, AcDb::OpenMode mode) {
    AecDbDrawingSetup* setup = nullptr;
    if (db == nullptr || aecOpenDrawingSetup(db, setup, mode) != Acad::eOk) return nullptr;
    return ScopedObject<AecDbDrawingSetup>(setup);
}

}  // namespace

double getFactorFromCurrentUnits(AcDbDatabase* db) {
    const auto setup = openSetup(db, AcDb::kForRead);
    return setup ? 1.0 / millimetresPerUnit(setup->lengthUnit(), false) : 1.0;
}

double getMillimetresPerUnit() {
    const auto setup = openSetup(GetCurrentDataBase(), AcDb::kForRead);
    return setup ? millimetresPerUnit(setup->lengthUnit(), true) : 1.0;
}

short getCircleSegmentCount(double radius) {
    double deviation = 0.0;
    {
        const auto setup = openSetup(GetCurrentDataBase(), AcDb::kForRead);
        if (!setup) return kSegmentsWithoutDeviation;
        deviation = setup->deviation();
    }
    deviation /= getMillimetresPerUnit() / 1000.0;
    // The negated tests also catch NaN; a deviation above the diameter would take acos below -1.
    if (!(radius > 0.0) || !(deviation > 0.0) || deviation > 2.0 * radius) return kSegmentsWithoutDeviation;
    // Half a segment's angle has the cosine (radius - deviation) / radius: radius 1 and deviation
    // 0.01 give acos(0.99) = 0.1415, and pi / 0.1415 = 22.2 becomes 22. A tiny deviation can make
    // the angle 0 and the count infinite, which the cap below catches before the cast.
    const double count = std::floor(M_PI / std::acos((radius - deviation) / radius));
    return count >= SHRT_MAX ? SHRT_MAX : static_cast<short>(count);
}

void setDrawingUnitChoice(int choice, AcDbDatabase* db) {
    static constexpr int kUnitCodes[] = {2, 24, 25};
    if (choice < 0 || choice > 2) return;
    if (db == nullptr) db = GetCurrentDataBase();
    {
        // Reading first avoids a write open when the unit already matches; a missing setup falls
        // through and is made below.
        const auto setup = openSetup(db, AcDb::kForRead);
        if (setup && setup->lengthUnit() == kUnitCodes[choice]) return;
    }
    if (const auto setup = openSetup(db, AcDb::kForWrite)) setup->setLengthUnit(kUnitCodes[choice]);
}

int switchOnSettingsFlag() {
    auto setup = openSetup(GetCurrentDataBase(), AcDb::kForRead);
    if (!setup) return 0;
    if (setup->flag()) return 1;
    return setup->upgradeOpen() == Acad::eOk && setup->setFlag(true) == Acad::eOk ? 1 : 0;
}
