// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Parameterised tests named after their cases: each case has a `name`,
// which becomes the test's name (INSTANTIATE_TEST_SUITE_P(..., CaseName<Case>)).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace sigilero::testing {

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param_info) {
  return std::string(param_info.param.name);
}

}  // namespace sigilero::testing
