#include <gtest/gtest.h>

#include "documents/document_format.h"

namespace sigilero {
namespace {

TEST(LoadDocumentTextTest, EveryLoneBreakBecomesCrLf) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\nb\n", "a\r\nb\r\n"},      // LF only
      {"a\rb\r", "a\r\nb\r\n"},      // CR only
      {"a\r\nb", "a\r\nb"},          // CR LF kept
      {"a\n\rb", "a\r\n\r\nb"},      // LF CR: two breaks
      {"\r\r\n\n", "\r\n\r\n\r\n"},  // mixed
      {std::string("x\0\xff", 3), std::string("x\0\xff", 3)},
      {"", ""},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(LoadDocumentText(bytes), text) << bytes;
}

}  // namespace
}  // namespace sigilero
