#include "trace_compare.h"

#include <sstream>

namespace {
// Longest common subsequence table, then a walk that emits the diff in order.
std::vector<std::string> DiffLines(const std::vector<sim::Entry>& a, const std::vector<sim::Entry>& b) {
    size_t n = a.size(), m = b.size();
    std::vector<std::vector<uint32_t>> lcs(n + 1, std::vector<uint32_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::vector<std::string> out;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            out.push_back("    " + sim::Format(a[i]));
            ++i, ++j;
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            out.push_back("  + " + sim::Format(b[j++]));
        } else {
            out.push_back("  - " + sim::Format(a[i++]));
        }
    }
    return out;
}
}  // namespace

::testing::AssertionResult SameTrace(const std::vector<sim::Entry>& expected,
                                     const std::vector<sim::Entry>& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << "traces differ (- expected only, + actual only):\n";
    for (const std::string& line : DiffLines(expected, actual)) text << line << "\n";
    return ::testing::AssertionFailure() << text.str();
}
