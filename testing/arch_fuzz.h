// Seeded mutation of sample inputs for the readers' robustness tests.
//
// Each mutant comes from a fixed seed and its number, so a failing mutant is found again by its
// number. The count is small in the normal test run and large under the sanitizer build, whose
// make target sets ARCH_FUZZ_MUTANTS.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace arch::testing {

// How many mutants a reader's robustness test runs: $ARCH_FUZZ_MUTANTS when set, else `normal`.
inline int fuzzMutants(int normal) {
    if (const char* v = std::getenv("ARCH_FUZZ_MUTANTS"); v && *v) {
        const long n = std::strtol(v, nullptr, 10);
        if (n > 0 && n < 1000000) return int(n);
    }
    return normal;
}

// The mutant number `index` of `sample`: a few byte changes, insertions, deletions, copies of a
// piece elsewhere, or a cut, plus the interesting values readers meet at their bounds.
inline std::string mutate(const std::string& sample, int index, const std::vector<std::string>& tokens = {}) {
    std::mt19937 random(0x5eedu + unsigned(index) * 7919u);
    auto pick = [&](std::size_t n) { return n == 0 ? std::size_t(0) : std::size_t(random() % n); };
    static const char* const kValues[] = {"-1", "0", "-2000000000", "4294967302", "99999999999999999999",
                                          "..", "../../..", "\n", "\r\n", "\"", "\\", ",", "[", "]", "=",
                                          "\xff\xfe", "\xc3", "nan", "1e308"};
    std::string out = sample;
    const int steps = 1 + int(random() % 4);
    for (int s = 0; s < steps; ++s) {
        const std::size_t at = pick(out.size() + 1);
        switch (random() % 7) {
        case 0:
            if (!out.empty()) out[pick(out.size())] = char(random());
            break;
        case 1:
            out.insert(at, 1 + pick(8), char(random()));
            break;
        case 2:
            out.erase(at, 1 + pick(16));
            break;
        case 3:
            if (!out.empty()) {
                const std::size_t from = pick(out.size());
                out.insert(at, out.substr(from, 1 + pick(64)));
            }
            break;
        case 4:
            out.resize(at);
            break;
        case 5:
            out.insert(at, kValues[pick(std::size(kValues))]);
            break;
        default:
            if (!tokens.empty()) out.insert(at, tokens[pick(tokens.size())]);
            break;
        }
    }
    return out;
}

}  // namespace arch::testing
