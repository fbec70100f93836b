// The host's getXxx prompts over the answers of aced::input.
#include "acedinput.h"

#include <cmath>
#include <cwchar>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "aced/input.h"
#include "acedtrans.h"
#include "acutunits.h"
#include "geom_number.h"

namespace {

using aced::detail::parseNumber;
using aced::detail::trimBlanks;
using aced::input::Answer;
using aced::input::Restrictions;

// Turns the answers of aced::input into the points, distances, angles, numbers, keywords and
// strings of the host's get functions. acedInitGet() stores flags and keywords, which the next
// restricted prompt takes; promptLoop() then asks until an answer is accepted, names a keyword, is
// an allowed Enter or cancels. A keyword given in place of a value is announced by RTKWORD and
// fetched with acedGetInput(). Points go in and out in UCS coordinates, while the shared last
// point is kept in world coordinates. Points and numbers reach the caller's result only with
// RTNORM.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

constexpr std::wstring_view kSecondPointPrompt = L"\nSpecify second point: ";
constexpr std::wstring_view kInvalidPoint = L"Invalid point.";
constexpr std::wstring_view kPointOrKeyword = L"Point or option keyword required.";
constexpr std::wstring_view kNeedsDistance = L"Requires numeric distance or two points.";
constexpr std::wstring_view kNeedsAngle = L"Requires valid numeric angle or second point.";
constexpr std::wstring_view kNeedsReal = L"Requires numeric value.";
constexpr std::wstring_view kNeedsInteger = L"Requires an integer value.";
constexpr std::wstring_view kIntegerRange = L"Requires an integer between -32768 and 32767.";
constexpr std::wstring_view kInvalidKeyword = L"Invalid option keyword.";

// The drawing settings that typed input depends on; the host's defaults without a drawing.
struct InputSettings {
    double elevation = 0.0;
    double angbase = 0.0;
    bool clockwise = false;  // ANGDIR 1
};

InputSettings inputSettings() {
    InputSettings s;
    // There may be no working drawing; the defaults above then stand.
    if (const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
        s.elevation = db->elevation();
        s.angbase = db->angbase();
        s.clockwise = db->angdir();
    }
    return s;
}

double normalized(double angle) {
    // fmod keeps the sign, so -90 degrees becomes 270 by adding a full turn. A tiny negative angle
    // can round up to exactly a full turn, which the last line turns into 0 to keep the result
    // below it.
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0) a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}

AcGePoint3d ucsToWcs(const AcGePoint3d& p) { return aced::currentUcs() * p; }
AcGePoint3d wcsToUcs(const AcGePoint3d& p) { return aced::currentUcs().inverse() * p; }
AcGePoint3d fromAds(const ads_real* p) { return AcGePoint3d(p[0], p[1], p[2]); }

void toAds(const AcGePoint3d& p, ads_point out) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// A typed angle (drawing units, counted from ANGBASE in the direction ANGDIR) as a direction
// counter-clockwise from the x axis.
std::optional<double> typedDirection(std::wstring_view text) {
    ads_real typed = 0.0;
    const std::wstring copy(trimBlanks(text));
    if (acdbAngToF(copy.c_str(), -1, &typed) != RTNORM) return std::nullopt;
    const InputSettings s = inputSettings();
    // With ANGBASE at 90 degrees, a typed 30 gives 120, or 60 when angles run clockwise.
    return normalized(s.angbase + (s.clockwise ? -typed : typed));
}

// A typed point (see acedinput.h) in UCS coordinates; `reference` is the last point in the UCS.
std::optional<AcGePoint3d> parsePoint(std::wstring_view text, const AcGePoint3d& reference) {
    text = trimBlanks(text);
    // The marks are read in this order: "@" makes the rest an offset from the reference, then "*"
    // makes it world coordinates. "@" alone is the reference point itself.
    const bool relative = !text.empty() && text.front() == L'@';
    if (relative) text.remove_prefix(1);
    if (relative && text.empty()) return reference;
    const bool world = !text.empty() && text.front() == L'*';
    if (world) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;

    AcGeVector3d offset;
    bool hasZ = false;
    const std::size_t lt = text.find(L'<');
    if (lt != std::wstring_view::npos) {
        auto distance = parseNumber(text.substr(0, lt));
        auto direction = typedDirection(text.substr(lt + 1));
        if (!distance || !direction) return std::nullopt;
        // Polar form: "@5<90" with ANGBASE 0 lies 5 units up the y axis from the reference.
        offset.set(*distance * std::cos(*direction), *distance * std::sin(*direction), 0.0);
    } else {
        double xyz[3] = {0.0, 0.0, 0.0};
        int count = 0;
        std::size_t pos = 0;
        for (;;) {
            const std::size_t comma = text.find(L',', pos);
            // Reached with three values read and a comma still to follow, so a fourth coordinate
            // is refused.
            if (count == 3) return std::nullopt;
            auto value = parseNumber(text.substr(pos, comma == std::wstring_view::npos ? std::wstring_view::npos : comma - pos));
            if (!value) return std::nullopt;
            xyz[count++] = *value;
            if (comma == std::wstring_view::npos) break;
            pos = comma + 1;
        }
        // A lone number is not a point; the caller may still find it to be a keyword.
        if (count < 2) return std::nullopt;
        hasZ = count == 3;
        offset.set(xyz[0], xyz[1], xyz[2]);
    }

    if (relative) {
        // The offset is a vector, so only the turn of the axes applies and the UCS origin plays no
        // part.
        if (world) offset.transformBy(aced::currentUcs().inverse());
        return reference + offset;
    }
    AcGePoint3d point = AcGePoint3d::kOrigin + offset;
    // Without a typed z an absolute point lies at the drawing's elevation, polar input included.
    // For a "*" point the elevation is filled in before the conversion and so counts as a world z.
    if (!hasZ) point.z = inputSettings().elevation;
    return world ? wcsToUcs(point) : point;
}

// Separates points from plain angles by their form alone: "3,4", "2<45" and "@" are points, "45"
// is not. The text may still fail to parse.
bool looksLikePoint(std::wstring_view text) {
    text = trimBlanks(text);
    return !text.empty() && (text.front() == L'@' || text.front() == L'*' ||
                             text.find_first_of(L",<") != std::wstring_view::npos);
}

std::optional<std::wstring_view> signRefusal(double value, int flags) {
    // The wording depends on both flags together: a zero is told "positive and nonzero" when
    // negatives are barred as well, else just "nonzero".
    const bool noZero = (flags & RSG_NOZERO) != 0;
    const bool noNegative = (flags & RSG_NONEG) != 0;
    if (value == 0.0 && noZero)
        return noNegative ? L"Value must be positive and nonzero." : L"Value must be nonzero.";
    if (value < 0.0 && noNegative)
        return noZero ? L"Value must be positive and nonzero." : L"Value must be positive.";
    return std::nullopt;
}

bool copyText(const std::wstring& text, ACHAR* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return false;
    // Text is never cut short. "abcd" needs room for 5 characters; in a smaller buffer the caller
    // finds an empty string.
    if (text.size() + 1 > size) {
        buffer[0] = L'\0';
        return false;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// How a prompt's reader judged a typed text.
struct Reading {
    // NoValue lets promptLoop() go on to try the text as a keyword. Refused is for a text that was
    // understood but not allowed: it is asked again without a keyword test.
    enum class Kind { Accepted, NoValue, Refused, Cancelled };
    Kind kind = Kind::NoValue;
    std::wstring message;  // for Refused

    static Reading accepted() { return {Kind::Accepted, {}}; }
    static Reading noValue() { return {Kind::NoValue, {}}; }
    static Reading cancelled() { return {Kind::Cancelled, {}}; }
    static Reading refused(std::wstring_view message) { return {Kind::Refused, std::wstring(message)}; }
};

// The loop every restricted prompt runs: ask, take an answer, read it; a text that is no value
// may be a keyword (or any text with RSG_OTHER); anything else is refused and asked again.
template <class ReadFn>
int promptLoop(const ACHAR* prompt, const Restrictions& r, std::wstring_view badMessage, ReadFn read) {
    const std::wstring_view text = prompt != nullptr ? prompt : L"";
    for (;;) {
        // The prompt is printed again on each round, because take() prints what it is given.
        const Answer a = aced::input::take(text);
        if (a.kind == Answer::Kind::Cancel) return RTCAN;
        if (a.kind == Answer::Kind::Empty) {
            // Enter ends the prompt with RTNONE unless RSG_NONULL bars it; the caller's result is
            // not written.
            if ((r.flags & RSG_NONULL) == 0) return RTNONE;
            aced::input::refuse(a, badMessage);
            continue;
        }
        // The value is tried first, so a text that reads both as a value and as a keyword counts
        // as the value.
        const Reading got = read(a);
        switch (got.kind) {
        case Reading::Kind::Accepted: return RTNORM;
        case Reading::Kind::Cancelled: return RTCAN;
        case Reading::Kind::Refused: aced::input::refuse(a, got.message); continue;
        case Reading::Kind::NoValue: break;
        }
        if (auto keyword = r.keywords.match(a.text)) {
            aced::input::setKeywordResult(*keyword);
            return RTKWORD;
        }
        if ((r.flags & RSG_OTHER) != 0) {
            // RSG_OTHER lets any text through as typed. It comes after the keywords, so a known
            // abbreviation still gives its full word.
            aced::input::setKeywordResult(a.text);
            return RTKWORD;
        }
        aced::input::refuse(a, badMessage);
    }
}

// The point of reference for "@": the prompt's base point, else the last point.
AcGePoint3d referencePoint(const ads_real* base) {
    // A base point is in the UCS already. The last point is stored in world coordinates and is
    // converted through the UCS in force now.
    return base != nullptr ? fromAds(base) : wcsToUcs(aced::input::lastPoint());
}

void rememberPoint(const AcGePoint3d& ucsPoint) { aced::input::setLastPoint(ucsToWcs(ucsPoint)); }

// The second point of a distance or an angle given by points; nothing when cancelled.
std::optional<AcGePoint3d> secondPoint(const AcGePoint3d& first) {
    for (;;) {
        const Answer a = aced::input::take(kSecondPointPrompt);
        if (a.kind == Answer::Kind::Cancel) return std::nullopt;
        if (a.kind == Answer::Kind::Text) {
            // "@" counts from the first point here, not from the stored last point: after 1,1 the
            // answer "@3,4" gives 4,5.
            if (auto p = parsePoint(a.text, first)) {
                rememberPoint(*p);
                return p;
            }
        }
        // Enter is refused just like a bad point, whatever the flags say, and keywords are not
        // looked up at this second prompt.
        aced::input::refuse(a, kInvalidPoint);
    }
}

// Reads a distance or angle given by a point (and a second one unless there is a base point).
Reading pointPair(const Answer& a, const ads_real* base, AcGePoint3d& from, AcGePoint3d& to) {
    auto p = parsePoint(a.text, referencePoint(base));
    if (!p) return Reading::noValue();
    // Remembered at once, so the last point has moved even when the second point is then
    // cancelled.
    rememberPoint(*p);
    // With a base point one answer is enough, and the pair runs from the base to it.
    if (base != nullptr) {
        from = fromAds(base);
        to = *p;
        return Reading::accepted();
    }
    auto q = secondPoint(*p);
    if (!q) return Reading::cancelled();
    from = *p;
    to = *q;
    return Reading::accepted();
}

int getAngleLike(const ads_point pt, const ACHAR* prompt, ads_real* result, bool fromAngbase) {
    // Taken before the arguments are checked, so that a failing call still uses them up and they
    // do not reach a later prompt.
    const Restrictions r = aced::input::takeRestrictions();
    if (result == nullptr) return RTERROR;
    double value = 0.0;
    const int rc = promptLoop(prompt, r, kNeedsAngle, [&](const Answer& a) {
        double direction = 0.0;
        if (looksLikePoint(a.text)) {
            AcGePoint3d from, to;
            const Reading got = pointPair(a, pt, from, to);
            if (got.kind != Reading::Kind::Accepted) return got;
            // Measured in the xy plane; z is ignored. Two equal points give 0.
            direction = std::atan2(to.y - from.y, to.x - from.x);
        } else {
            auto typed = typedDirection(a.text);
            if (!typed) return Reading::noValue();
            direction = *typed;
        }
        // acedGetAngle() counts from ANGBASE, acedGetOrient() from the x axis. With ANGBASE at 90
        // degrees a typed 30 is the direction 120: the first returns 30, the second 120. Both
        // results run counter-clockwise.
        value = normalized(fromAngbase ? direction - inputSettings().angbase : direction);
        // The angle was brought into the range from 0 up to a full turn, so in effect only a zero
        // can be refused.
        if (auto refusal = signRefusal(value, r.flags)) return Reading::refused(*refusal);
        return Reading::accepted();
    });
    if (rc == RTNORM) *result = value;
    return rc;
}

int getPointLike(const ads_point pt, const ACHAR* prompt, ads_point result, bool corner) {
    const Restrictions r = aced::input::takeRestrictions();
    // A corner is drawn from its base point, so acedGetCorner() cannot do without one;
    // acedGetPoint() can.
    if (result == nullptr || (corner && pt == nullptr)) return RTERROR;
    // Fixed before the loop, so refused answers do not move the origin of "@".
    const AcGePoint3d reference = referencePoint(pt);
    AcGePoint3d point;
    const std::wstring_view bad = r.keywords.empty() ? kInvalidPoint : kPointOrKeyword;
    const int rc = promptLoop(prompt, r, bad, [&](const Answer& a) {
        auto p = parsePoint(a.text, reference);
        if (!p) return Reading::noValue();
        point = *p;
        return Reading::accepted();
    });
    if (rc != RTNORM) return rc;
    // A corner lies at the height of its base point unless RSG_GETZ asks for the typed z: from a
    // base with z 5, "10,20,3" gives 10,20,5. This is done before the point is remembered, so the
    // last point equals the result.
    if (corner && (r.flags & RSG_GETZ) == 0) point.z = pt[2];
    rememberPoint(point);
    toAds(point, result);
    return rc;
}

int getKwordImpl(const ACHAR* prompt, ACHAR* result, size_t bufsize) {
    const Restrictions r = aced::input::takeRestrictions();
    if (result == nullptr || bufsize == 0) return RTERROR;
    std::wstring chosen;
    const int rc = promptLoop(prompt, r, kInvalidKeyword, [&](const Answer& a) {
        // The keyword is the value itself here, so it comes back with RTNORM in the caller's
        // buffer and the text behind acedGetInput() is not changed. The reader never answers
        // NoValue, so promptLoop() does not get to its own keyword test.
        if (auto keyword = r.keywords.match(a.text)) {
            chosen = *keyword;
            return Reading::accepted();
        }
        if ((r.flags & RSG_OTHER) != 0) {
            chosen = a.text;
            return Reading::accepted();
        }
        return Reading::refused(kInvalidKeyword);
    });
    if (rc == RTNORM) return copyText(chosen, result, bufsize) ? RTNORM : RTERROR;
    // After Enter or a cancel the buffer holds an empty string and not old text.
    result[0] = L'\0';
    return rc;
}

int getStringImpl(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufsize) {
    if (result == nullptr || bufsize == 0) return RTERROR;
    result[0] = L'\0';
    // With `cronly` blanks are part of the string, so the whole rest of the script line is taken.
    // There is no asking again: the first answer is final.
    const Answer a = aced::input::take(prompt != nullptr ? prompt : L"", cronly != 0);
    if (a.kind == Answer::Kind::Cancel) return RTCAN;
    // Enter gives an empty string with RTNORM, not RTNONE as in the other prompts.
    return copyText(a.text, result, bufsize) ? RTNORM : RTERROR;
}

int getInputImpl(ACHAR* str, size_t bufsize) {
    const auto& keyword = aced::input::keywordResult();
    // Nothing to fetch until a prompt has returned RTKWORD since the last reset. Reading does not
    // clear the text, so it can be fetched again.
    if (!keyword) return RTERROR;
    return copyText(*keyword, str, bufsize) ? RTNORM : RTERROR;
}

}  // namespace

int acedInitGet(int val, const ACHAR* kwl) {
    // A missing list means no keywords, and this call also drops those of an earlier one.
    aced::input::setRestrictions(val, kwl != nullptr ? kwl : L"");
    return RTNORM;
}

int acedGetPoint(const ads_point pt, const ACHAR* prompt, ads_point result) {
    return getPointLike(pt, prompt, result, false);
}

int acedGetCorner(const ads_point pt, const ACHAR* prompt, ads_point result) {
    return getPointLike(pt, prompt, result, true);
}

int acedGetDist(const ads_point pt, const ACHAR* prompt, ads_real* result) {
    const Restrictions r = aced::input::takeRestrictions();
    if (result == nullptr) return RTERROR;
    double value = 0.0;
    const int rc = promptLoop(prompt, r, kNeedsDistance, [&](const Answer& a) {
        // A plain number is taken as the distance; only other text is tried as a point, with a
        // second one asked for when there is no base point.
        if (auto typed = parseNumber(a.text)) {
            value = *typed;
        } else {
            AcGePoint3d from, to;
            const Reading got = pointPair(a, pt, from, to);
            if (got.kind != Reading::Kind::Accepted) return got;
            const AcGeVector3d d = to - from;
            // RSG_2D leaves z out: from 0,0,0 to 3,4,12 the distance is 5 with it and 13 without.
            value = (r.flags & RSG_2D) != 0 ? std::hypot(d.x, d.y) : d.length();
        }
        if (auto refusal = signRefusal(value, r.flags)) return Reading::refused(*refusal);
        return Reading::accepted();
    });
    if (rc == RTNORM) *result = value;
    return rc;
}

int acedGetAngle(const ads_point pt, const ACHAR* prompt, ads_real* result) {
    return getAngleLike(pt, prompt, result, true);
}

int acedGetOrient(const ads_point pt, const ACHAR* prompt, ads_real* result) {
    return getAngleLike(pt, prompt, result, false);
}

int acedGetReal(const ACHAR* prompt, ads_real* result) {
    const Restrictions r = aced::input::takeRestrictions();
    if (result == nullptr) return RTERROR;
    double value = 0.0;
    const int rc = promptLoop(prompt, r, kNeedsReal, [&](const Answer& a) {
        auto typed = parseNumber(a.text);
        if (!typed) return Reading::noValue();
        // Tested before `value` is set, so a refused number never gets into the result.
        if (auto refusal = signRefusal(*typed, r.flags)) return Reading::refused(*refusal);
        value = *typed;
        return Reading::accepted();
    });
    if (rc == RTNORM) *result = value;
    return rc;
}

int acedGetInt(const ACHAR* prompt, int* result) {
    const Restrictions r = aced::input::takeRestrictions();
    if (result == nullptr) return RTERROR;
    int value = 0;
    const int rc = promptLoop(prompt, r, kNeedsInteger, [&](const Answer& a) {
        const std::wstring_view text = trimBlanks(a.text);
        std::size_t digits = text.empty() || (text[0] != L'+' && text[0] != L'-') ? 0 : 1;
        const std::size_t signLength = digits;
        while (digits < text.size() && text[digits] >= L'0' && text[digits] <= L'9') ++digits;
        // At least one digit and nothing but digits after the sign. "12.5" or "+" is therefore no
        // value and may still match a keyword.
        if (digits == signLength || digits != text.size()) return Reading::noValue();
        // Long digit runs are out of range whatever they say; 7 characters cover "-32768".
        if (text.size() > 7) return Reading::refused(kIntegerRange);
        // At most 7 characters are left here, which cannot overflow a long. The cut-off goes by
        // length: "0000012" gives 12, one more leading zero is refused.
        const long typed = std::wcstol(std::wstring(text).c_str(), nullptr, 10);
        // The limits are those of a 16-bit integer, although the result is an int.
        if (typed < -32768 || typed > 32767) return Reading::refused(kIntegerRange);
        if (auto refusal = signRefusal(static_cast<double>(typed), r.flags)) return Reading::refused(*refusal);
        value = static_cast<int>(typed);
        return Reading::accepted();
    });
    if (rc == RTNORM) *result = value;
    return rc;
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result) {
    // This form gets no buffer size, so the caller's buffer must hold ACED_MAX_INPUT characters;
    // the same goes for the short forms of acedGetKword() and acedGetInput().
    return getStringImpl(cronly, prompt, result, ACED_MAX_INPUT);
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufsize) {
    return getStringImpl(cronly, prompt, result, bufsize);
}

int acedGetKword(const ACHAR* prompt, ACHAR* result) { return getKwordImpl(prompt, result, ACED_MAX_INPUT); }

int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufsize) {
    return getKwordImpl(prompt, result, bufsize);
}

int acedGetInput(ACHAR* str) { return getInputImpl(str, ACED_MAX_INPUT); }
int acedGetInput(ACHAR* str, size_t bufsize) { return getInputImpl(str, bufsize); }
