#include "ZubAtof.h"

#include <algorithm>
#include <string>

#include "wincrt.h"

double ZUB_atof(const ACHAR* text) {
    if (text == nullptr) return 0.0;
    std::wstring copy(text);
    std::replace(copy.begin(), copy.end(), L',', L'.');
    // The runtime's conversion reads "." as the decimal point whatever the locale is, so the
    // process-wide numeric locale never needs to be switched for it.
    return wcstod(copy.c_str(), nullptr);
}
