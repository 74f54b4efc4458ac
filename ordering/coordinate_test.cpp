#include "ordering/coordinate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct CoordinateCase {
  std::string text;
  double expected;
  bool exact = true;  // else within a few units in the last place
};

void PrintTo(const CoordinateCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class CoordinateGrammar : public testing::TestWithParam<CoordinateCase> {};

TEST_P(CoordinateGrammar, ReadsTheNumberAtTheStart) {
  const CoordinateCase& c = GetParam();
  double value = ParseCoordinate(c.text);
  EXPECT_FALSE(std::isnan(value));
  if (c.exact) {
    EXPECT_EQ(value, c.expected) << "text: \"" << c.text << "\"";
  } else {
    EXPECT_NEAR(value, c.expected, std::abs(c.expected) * 1e-14) << "text: \"" << c.text << "\"";
  }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Texts, CoordinateGrammar,
    testing::Values(
        // Plain forms, exactly rounded.
        CoordinateCase{"9.5", 9.5}, CoordinateCase{"10", 10}, CoordinateCase{"0.1", 0.1},
        CoordinateCase{"123.456", 123.456}, CoordinateCase{"-7.25", -7.25}, CoordinateCase{"+4", 4},
        CoordinateCase{"007", 7}, CoordinateCase{"0.000125", 0.000125},
        // Digits alone, up to nine and beyond.
        CoordinateCase{"0", 0}, CoordinateCase{"999999999", 999999999},
        CoordinateCase{"4294967296", 4294967296.0}, CoordinateCase{"12 ", 12},
        // Blanks before the number, and only those.
        CoordinateCase{" -3e2", -300}, CoordinateCase{"\t\n\v\f\r 8", 8},
        CoordinateCase{"\xa0"
                       "8",
                       0},
        CoordinateCase{"- 3", 0},
        // A digit on at least one side of the point.
        CoordinateCase{"1.", 1}, CoordinateCase{".5", 0.5}, CoordinateCase{"-.5", -0.5},
        CoordinateCase{".", 0}, CoordinateCase{"-.", 0}, CoordinateCase{"+", 0},
        // An exponent needs a digit, else it is not part of the number.
        CoordinateCase{"1e", 1}, CoordinateCase{"1e+", 1}, CoordinateCase{"2E-", 2},
        CoordinateCase{"1.5e3", 1500}, CoordinateCase{"25E-2", 0.25}, CoordinateCase{"1e+2", 100},
        CoordinateCase{".5e1", 5}, CoordinateCase{"e5", 0}, CoordinateCase{"1e2.5", 100},
        // No special or hexadecimal forms; the longest prefix counts.
        CoordinateCase{"nan", 0}, CoordinateCase{"-nan", 0}, CoordinateCase{"inf", 0},
        CoordinateCase{"INFINITY", 0}, CoordinateCase{"0x10", 0}, CoordinateCase{"0x1p3", 0},
        CoordinateCase{"12abc", 12}, CoordinateCase{"abc", 0}, CoordinateCase{"", 0},
        CoordinateCase{"3,5", 3},
        // Long digit strings and the ends of the range.
        CoordinateCase{"123456789012345678901234567890", 1.2345678901234568e29, false},
        CoordinateCase{"0.00000000000000000000000000001", 1e-29, false},
        CoordinateCase{"1e308", 1e308, false}, CoordinateCase{"-1e-300", -1e-300, false},
        CoordinateCase{"1e400", kInfinity}, CoordinateCase{"-1e400", -kInfinity},
        CoordinateCase{"1e99999999999999999999", kInfinity},
        CoordinateCase{"1e-99999999999999999999", 0}, CoordinateCase{"0e99999999999999999999", 0},
        CoordinateCase{"-0", 0}, CoordinateCase{"0.0e-5", 0},
        CoordinateCase{"1" + std::string(400, '0'), kInfinity},
        CoordinateCase{"0." + std::string(400, '0') + "1e400", 0.1}));

}  // namespace
