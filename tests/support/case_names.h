// Names for the cases of value-parameterised suites, read from the case as its PrintTo shows
// it, so a test keeps its name across builds and a failure can be run again by that name:
//   INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::ValuesIn(kCases), test::CaseName());
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace test {

struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    std::string text = ::testing::PrintToString(info.param), out;
    // Every other character becomes one '_', so cases that differ only in punctuation
    // ("/etc/passwd", "../etc/passwd") keep distinct names.
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out.empty() ? "Case" + std::to_string(info.index) : out;
  }
};

}  // namespace test
