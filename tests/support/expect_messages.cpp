// Comparing a trace with a table of expected messages. Apart from the rest of
// the trace support because it reports through GoogleTest, which the run
// command's demonstration driver does without.
#include "support/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {
bool Matches(const ExpectedMessage& e, const TraceRecord& r) {
    if (e.message != r.message) return false;
    if (e.flags & AnyParams) return true;
    bool both = (e.flags & (CheckWParam | CheckLParam)) == 0;
    if ((both || (e.flags & CheckWParam)) && e.wParam != r.wParam) return false;
    if ((both || (e.flags & CheckLParam)) && e.lParam != r.lParam) return false;
    return true;
}

std::string Describe(uint32_t message, uint32_t wParam, uint32_t lParam, uint32_t flags) {
    char text[96];
    bool both = (flags & (CheckWParam | CheckLParam)) == 0 && !(flags & AnyParams);
    char w[16] = "*", l[16] = "*";
    if (both || (flags & CheckWParam)) snprintf(w, sizeof(w), "%08X", wParam);
    if (both || (flags & CheckLParam)) snprintf(l, sizeof(l), "%08X", lParam);
    if (flags & AnyParams) w[0] = l[0] = '*', w[1] = l[1] = 0;
    snprintf(text, sizeof(text), "%-17s %s %s%s", MessageName(message).c_str(), w, l,
             (flags & Optional) ? " (optional)" : "");
    return text;
}
}  // namespace

bool ExpectMessages(const std::vector<TraceRecord>& actualAll, const ExpectedMessage* expectedTable,
                    const TraceFilter& filter, const char* file, int line) {
    std::vector<TraceRecord> actual;
    for (const auto& r : actualAll)
        if (!filter || filter(r)) actual.push_back(r);
    std::vector<ExpectedMessage> expected;
    for (const ExpectedMessage* e = expectedTable; e->message; ++e) expected.push_back(*e);

    // Longest common subsequence, so that one missing or extra message shows
    // up as one line instead of shifting every line after it.
    size_t n = expected.size(), m = actual.size();
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            lcs[i][j] = Matches(expected[i], actual[j]) ? lcs[i + 1][j + 1] + 1
                                                        : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::ostringstream diff;
    bool ok = true;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && Matches(expected[i], actual[j])) {
            diff << "    " << Describe(expected[i].message, expected[i].wParam, expected[i].lParam,
                                       expected[i].flags)
                 << "   | " << Describe(actual[j].message, actual[j].wParam, actual[j].lParam, 0) << "\n";
            ++i, ++j;
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            bool optional = (expected[i].flags & Optional) != 0;
            if (!optional) ok = false;
            diff << (optional ? "  ? " : "  - ")
                 << Describe(expected[i].message, expected[i].wParam, expected[i].lParam,
                             expected[i].flags)
                 << "   | " << (optional ? "(absent, optional)" : "MISSING") << "\n";
            ++i;
        } else {
            ok = false;
            diff << "  + " << std::string(37, ' ') << "   | "
                 << Describe(actual[j].message, actual[j].wParam, actual[j].lParam, 0)
                 << "  SPURIOUS (tick " << actual[j].tick << ")\n";
            ++j;
        }
    }
    if (!ok) {
        ADD_FAILURE_AT(file, line) << "messages differ (expected | received):\n" << diff.str();
    }
    return ok;
}
