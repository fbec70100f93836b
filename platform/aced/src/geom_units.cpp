/*
 * Converts distances and angles between doubles and the text forms of the drawing's units. A unit
 * or precision of -1 is first replaced by the working database's setting. Writers build a string
 * and pass it to copyOut, where an empty string stands for failure; readers store their result
 * just on success. Angles are radians at the interface, go through degrees for most text forms,
 * and are brought into [0, 2pi) both before writing and after reading.
 */
#include "acutunits.h"

#include <cmath>
#include <cwchar>
#include <numbers>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "geom_number.h"
#include "win/text.h"

namespace {

using aced::detail::formatFixed;
using aced::detail::formatScientific;
using aced::detail::scanNumber;
using aced::detail::trimBlanks;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kMaxPrecision = 16;

enum DistanceUnit : int { kScientific = 1, kDecimal = 2 };
enum AngleUnit : int { kDegrees = 0, kDegMinSec = 1, kGrads = 2, kRadians = 3, kSurveyor = 4 };

struct UnitSettings {
    int lunits = kDecimal, luprec = 4, aunits = kDegrees, auprec = 0;
};

// The drawing's units; the host's defaults without a working database.
UnitSettings currentUnits() {
    UnitSettings s;
    if (const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
        s.lunits = db->lunits();
        s.luprec = db->luprec();
        s.aunits = db->aunits();
        s.auprec = db->auprec();
    }
    return s;
}

// fmod keeps the sign of its argument, so a negative remainder is lifted by a turn: -pi/2 becomes
// 3pi/2. A tiny negative one can round up to 2pi itself, which the last line turns into 0.
double normalized(double angle) {
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0) a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}

// Copies the text whole or not at all: "1.5000" needs a bufsize of 7. Empty text is the callers'
// sign for a bad unit or precision; it clears the buffer and returns RTERROR.
int copyOut(const std::wstring& text, ACHAR* str, size_t bufsize) {
    if (str == nullptr || bufsize == 0) return RTERROR;
    if (text.empty() || text.size() + 1 > bufsize) {
        str[0] = L'\0';
        return RTERROR;
    }
    std::wmemcpy(str, text.c_str(), text.size() + 1);
    return RTNORM;
}

double roundTo(double value, double step) { return std::round(value / step) * step; }

// Degrees in [0, 360) as degrees, minutes and seconds at the precision of unit 1.
std::wstring degMinSec(double degrees, int prec) {
    // Each branch rounds the whole angle in its smallest shown unit before splitting it, so
    // carries come out right. At prec 1, 29.9999 degrees is 1799.994 minutes, rounds to 1800 and
    // prints 30d0' instead of 29d60'. The remainder by a full turn makes 359.6 at prec 0 print as
    // 0d.
    if (prec <= 0) {
        long whole = std::lround(degrees) % 360;
        return std::to_wstring(whole) + L"d";
    }
    if (prec <= 2) {
        long total = std::lround(degrees * 60.0) % (360 * 60);
        return std::to_wstring(total / 60) + L"d" + std::to_wstring(total % 60) + L"'";
    }
    // Precisions 3 and 4 show whole seconds; each step above 4 adds a decimal to them. At prec 3,
    // 45.5125 degrees is 163845 seconds, which prints as 45d30'45".
    const int secDecimals = prec > 4 ? prec - 4 : 0;
    const double scale = std::pow(10.0, secDecimals);
    const double totalScaled = std::fmod(std::round(degrees * 3600.0 * scale), 360.0 * 3600.0 * scale);
    const long long totalSeconds = static_cast<long long>(totalScaled / scale);
    // Removes the whole minutes but keeps the fraction, which totalSeconds has lost.
    const double secondsPart = totalScaled / scale - static_cast<double>(totalSeconds - totalSeconds % 60);
    std::wstring text = std::to_wstring(totalSeconds / 3600) + L"d" +
                        std::to_wstring((totalSeconds / 60) % 60) + L"'";
    text += secDecimals > 0 ? formatFixed(secondsPart, secDecimals) : std::to_wstring(totalSeconds % 60);
    return text + L"\"";
}

std::wstring surveyor(double angle, int prec) {
    // Bearings are measured from north or south towards east or west.
    const double degrees = angle * 180.0 / kPi;
    const bool north = degrees < 180.0;
    // Measured from the nearer end of the meridian, with the sign giving the side. 45 degrees
    // gives 45, "N 45d E"; 200 degrees gives -70, "S 70d W".
    const double fromMeridian = north ? 90.0 - degrees : degrees - 270.0;  // > 0: towards east
    const double bearing = std::abs(fromMeridian);
    // The step has to follow the precision bands of degMinSec, or the tests below would disagree
    // with what it prints.
    const double step = prec <= 0 ? 1.0 : prec <= 2 ? 1.0 / 60.0 : 1.0 / 3600.0 / std::pow(10.0, prec > 4 ? prec - 4 : 0);
    // The rounded value just decides whether the bearing would show as 0 or 90 and so shrinks to
    // one letter: 89.7 degrees at prec 0 is 0.3 from north and prints "N". degMinSec gets the
    // unrounded bearing, so it is not rounded twice.
    const double rounded = roundTo(bearing, step);
    if (rounded <= 0.0) return north ? L"N" : L"S";
    if (rounded >= 90.0) return fromMeridian > 0.0 ? L"E" : L"W";
    return std::wstring(north ? L"N " : L"S ") + degMinSec(bearing, prec) +
           (fromMeridian > 0.0 ? L" E" : L" W");
}

// A number with an optional unit: "45", "45d", "45d30'15\"", "50g", "0.7854r". Degrees for
// unit 0, 1 and 4, grads for 2, radians for 3 when no suffix says otherwise. Radians result.
bool parseAngleNumber(std::wstring_view text, int unit, double& radians) {
    // Expects text without leading blanks. radians is written on success alone.
    std::size_t pos = 0;
    auto value = scanNumber(text, pos);
    if (!value) return false;
    // The sign is also looked up in the text because "-0" reads as a negative zero, which is not
    // below 0.0; without this "-0d30'" would come out as +0.5 degrees.
    const double sign = *value < 0.0 || (!text.empty() && text[0] == L'-') ? -1.0 : 1.0;
    double degrees = 0.0;
    auto atEnd = [&] { return pos == text.size(); };
    if (atEnd()) {
        // The unit counts just for a bare number; a suffix overrides it. A grad is 0.9 degrees.
        if (unit == kGrads) degrees = *value * 0.9;
        else if (unit == kRadians) degrees = *value * 180.0 / kPi;
        else degrees = *value;
    } else {
        const wchar_t suffix = win::lowerChar(text[pos++]);
        if (suffix == L'g' && atEnd()) {
            degrees = *value * 0.9;
        } else if (suffix == L'r' && atEnd()) {
            degrees = *value * 180.0 / kPi;
        } else if (suffix == L'd') {
            degrees = *value;
            // Minutes and seconds after the degrees: 30' and 15" (either may be left out).
            if (!atEnd()) {
                // Whether this number is minutes or seconds is not known until the mark behind it
                // is read: 45d30" is 45 degrees and 30 seconds. A number with no mark, as in
                // "45d30", is rejected.
                auto minutes = scanNumber(text, pos);
                if (!minutes || *minutes < 0.0 || atEnd()) return false;
                if (text[pos] == L'\'') {
                    ++pos;
                    // Minutes and seconds carry no sign and follow that of the degrees, so
                    // "-45d30'" is -45.5.
                    degrees += sign * *minutes / 60.0;
                    if (!atEnd()) {
                        auto seconds = scanNumber(text, pos);
                        if (!seconds || *seconds < 0.0 || atEnd() || text[pos] != L'"') return false;
                        ++pos;
                        degrees += sign * *seconds / 3600.0;
                    }
                } else if (text[pos] == L'"') {
                    ++pos;
                    degrees += sign * *minutes / 3600.0;
                } else {
                    return false;
                }
            }
            if (!atEnd()) return false;
        } else {
            return false;
        }
    }
    radians = degrees * kPi / 180.0;
    return true;
}

// "N", "S", "E", "W" alone, or "N 45d30' E" style bearings.
bool parseSurveyor(std::wstring_view text, double& radians) {
    // The text must not be empty, which acdbAngToF checks first.
    const wchar_t first = win::upperChar(text.front());
    if (text.size() == 1) {
        switch (first) {
        case L'E': radians = 0.0; return true;
        case L'N': radians = kPi / 2; return true;
        case L'W': radians = kPi; return true;
        case L'S': radians = 3 * kPi / 2; return true;
        default: return false;
        }
    }
    if (first != L'N' && first != L'S') return false;
    const wchar_t last = win::upperChar(text.back());
    if (last != L'E' && last != L'W') return false;
    double bearing = 0.0;
    // What lies between the two letters is read as degrees unless it has its own suffix; "NE"
    // leaves nothing to read and fails.
    if (!parseAngleNumber(trimBlanks(text.substr(1, text.size() - 2)), kDegrees, bearing)) return false;
    if (bearing < 0.0 || bearing > kPi / 2) return false;
    const double meridian = first == L'N' ? kPi / 2 : 3 * kPi / 2;
    const bool towardsEast = last == L'E';
    // East lies at 0 and angles grow counterclockwise, so turning east subtracts from north but
    // adds to south: "N 30d E" is 60 degrees, "S 45d E" is 315.
    radians = first == L'N' ? (towardsEast ? meridian - bearing : meridian + bearing)
                            : (towardsEast ? meridian + bearing : meridian - bearing);
    return true;
}

}  // namespace

int acdbRToS(ads_real val, int unit, int prec, ACHAR* str, size_t bufsize) {
    const UnitSettings current = currentUnits();
    if (unit == -1) unit = current.lunits;
    if (prec == -1) prec = current.luprec;
    // Tested after -1 has been replaced, so the drawing's own precision must pass as well. The
    // empty text makes copyOut clear str and return RTERROR.
    if (prec < 0 || prec > kMaxPrecision) return copyOut(L"", str, bufsize);
    switch (unit) {
    case kScientific: return copyOut(formatScientific(val, prec), str, bufsize);
    case kDecimal: return copyOut(formatFixed(val, prec), str, bufsize);
    default: return copyOut(L"", str, bufsize);
    }
}

// No size is passed, so str must have room for ACUT_UNITS_BUFFER characters.
int acdbRToS(ads_real val, int unit, int prec, ACHAR* str) {
    return acdbRToS(val, unit, prec, str, ACUT_UNITS_BUFFER);
}

int acdbAngToS(ads_real val, int unit, int prec, ACHAR* str, size_t bufsize) {
    const UnitSettings current = currentUnits();
    if (unit == -1) unit = current.aunits;
    if (prec == -1) prec = current.auprec;
    if (prec < 0 || prec > kMaxPrecision || !std::isfinite(val)) return copyOut(L"", str, bufsize);
    const double angle = normalized(val);
    // A value that rounds up to a full turn is written as 0.
    auto wrapped = [prec](double v, double turn) {
        const double step = std::pow(10.0, -prec);
        const double r = roundTo(v, step);
        // At one decimal 359.96 degrees rounds to 360.0 and becomes 0. In radians the turn is no
        // multiple of the step: 6.26 rounds to 6.3, and the 0.017 left over still prints as 0.0.
        return r >= turn ? r - turn : r;
    };
    switch (unit) {
    case kDegrees: return copyOut(formatFixed(wrapped(angle * 180.0 / kPi, 360.0), prec), str, bufsize);
    case kDegMinSec: return copyOut(degMinSec(angle * 180.0 / kPi, prec), str, bufsize);
    case kGrads: return copyOut(formatFixed(wrapped(angle * 200.0 / kPi, 400.0), prec) + L"g", str, bufsize);
    case kRadians: return copyOut(formatFixed(wrapped(angle, kTwoPi), prec) + L"r", str, bufsize);
    case kSurveyor: return copyOut(surveyor(angle, prec), str, bufsize);
    default: return copyOut(L"", str, bufsize);
    }
}

int acdbAngToS(ads_real val, int unit, int prec, ACHAR* str) {
    return acdbAngToS(val, unit, prec, str, ACUT_UNITS_BUFFER);
}

int acdbDisToF(const ACHAR* str, int unit, ads_real* v) {
    if (str == nullptr || v == nullptr) return RTERROR;
    if (unit == -1) unit = currentUnits().lunits;
    // The unit is checked but does not change the reading: both units accept "15" and "1.5E+01".
    if (unit != kScientific && unit != kDecimal) return RTERROR;
    auto value = aced::detail::parseNumber(str);
    if (!value) return RTERROR;
    *v = *value;
    return RTNORM;
}

int acdbAngToF(const ACHAR* str, int unit, ads_real* v) {
    if (str == nullptr || v == nullptr) return RTERROR;
    if (unit == -1) unit = currentUnits().aunits;
    if (unit < kDegrees || unit > kSurveyor) return RTERROR;
    const std::wstring_view text = trimBlanks(str);
    if (text.empty()) return RTERROR;
    double radians = 0.0;
    const wchar_t first = win::upperChar(text.front());
    // The first letter selects the bearing form whatever the unit. Numbers begin with a digit, a
    // sign or a point, so the two forms cannot be confused.
    const bool bearing = first == L'N' || first == L'S' || first == L'E' || first == L'W';
    if (!(bearing ? parseSurveyor(text, radians) : parseAngleNumber(text, unit, radians)))
        return RTERROR;
    *v = normalized(radians);
    return RTNORM;
}
