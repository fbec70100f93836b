/*
 * Maps colour indexes to RGB values and keeps the editor's current colour settings. The palette is
 * computed once, on the first acedGetRGB call, and read from then on. The settings are one
 * process-wide structure that the get and set functions copy out and in whole, without checking
 * the values.
 */
#include "acedcolor.h"

#include <array>
#include <cmath>

namespace {

// Red is in the lowest byte, then green, then blue: rgb(255, 128, 0) is 0x0080FF.
constexpr Adesk::UInt32 rgb(int r, int g, int b) {
    return static_cast<Adesk::UInt32>(r) | (static_cast<Adesk::UInt32>(g) << 8) | (static_cast<Adesk::UInt32>(b) << 16);
}

// Indexes 10 to 249 run through 24 hues in steps of 15 degrees; within a hue the ten shades
// fall in brightness (255, 189, 129, 104, 79) in pairs, the second of each pair at half
// saturation. 250 to 255 are greys.
std::array<Adesk::UInt32, 256> makePalette() {
    std::array<Adesk::UInt32, 256> p{};
    p[1] = rgb(255, 0, 0);
    p[2] = rgb(255, 255, 0);
    p[3] = rgb(0, 255, 0);
    p[4] = rgb(0, 255, 255);
    p[5] = rgb(0, 0, 255);
    p[6] = rgb(255, 0, 255);
    p[7] = rgb(255, 255, 255);
    p[8] = rgb(128, 128, 128);
    p[9] = rgb(192, 192, 192);
    constexpr double kValues[] = {255, 189, 129, 104, 79};
    for (int i = 10; i < 250; ++i) {
        // The inner division is a whole-number one, so ten indexes share a hue. Index 35 has hue
        // 30 and shade 5: v = 129, s = 0.5, c = 64.5, x = 32.25 and m = 64.5, which rounds to
        // rgb(129, 97, 65).
        const double hue = ((i - 10) / 10) * 15.0;
        const int shade = (i - 10) % 10;
        const double v = kValues[shade / 2];
        const double s = shade % 2 == 0 ? 1.0 : 0.5;
        const double c = v * s;
        const double h = hue / 60.0;
        // The second strongest channel, rising and falling between 0 and c across each pair of
        // 60-degree sectors.
        const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
        double r = 0, g = 0, b = 0;
        switch (static_cast<int>(h)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
        }
        // Added to all three channels, so the strongest one reaches v.
        const double m = v - c;
        p[i] = rgb(static_cast<int>(std::lround(r + m)), static_cast<int>(std::lround(g + m)),
                   static_cast<int>(std::lround(b + m)));
    }
    constexpr int kGreys[] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i) p[250 + i] = rgb(kGreys[i], kGreys[i], kGreys[i]);
    return p;
}

}  // namespace

Adesk::UInt32 acedGetRGB(int colorIndex) {
    static const std::array<Adesk::UInt32, 256> palette = makePalette();
    // 0 and 256 name no palette entry of their own and come out white; other indexes outside 1 to
    // 255 give 0, which is black.
    if (colorIndex == 0 || colorIndex == 256) return rgb(255, 255, 255);
    if (colorIndex < 0 || colorIndex > 255) return 0;
    return palette[colorIndex];
}

namespace {

AcColorSettings& currentColors() {
    static AcColorSettings colours{rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 0), rgb(255, 255, 255)};
    return colours;
}

}  // namespace

bool acedGetCurrentColors(AcColorSettings* pColorSettings) {
    if (pColorSettings == nullptr) return false;
    *pColorSettings = currentColors();
    return true;
}

bool acedSetCurrentColors(AcColorSettings* pColorSettings) {
    if (pColorSettings == nullptr) return false;
    currentColors() = *pColorSettings;
    return true;
}
