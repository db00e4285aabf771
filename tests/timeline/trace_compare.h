// Whole-trace comparison with a line diff that says what is missing and what
// is spurious, each line with its virtual time.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "sim.h"

::testing::AssertionResult SameTrace(const std::vector<sim::Entry>& expected,
                                     const std::vector<sim::Entry>& actual);
