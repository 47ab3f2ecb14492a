#include <gtest/gtest.h>

#include "addr2en/text.h"

namespace addr2en {
namespace {

TEST(Text, PositionOfIsOneBasedAndZeroForEmptyOrAbsent) {
  EXPECT_EQ(PositionOf("b", "abc"), 2u);
  EXPECT_EQ(PositionOf("", "abc"), 0u);
  EXPECT_EQ(PositionOf("abcd", "abc"), 0u);
  EXPECT_EQ(PositionOf("x", ""), 0u);
}

}  // namespace
}  // namespace addr2en
