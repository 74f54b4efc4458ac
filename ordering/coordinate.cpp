#include "ordering/coordinate.h"

#include <cstddef>
#include <cstdint>

#include "settings/ascii.h"

namespace {

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// More significant digits than this cannot change a double.
constexpr int kMaxDigits = 19;
// Far beyond any double exponent; keeps the exponent arithmetic from overflowing.
constexpr std::int64_t kExponentLimit = 100000;
constexpr std::int64_t kExponentClamp = 1000;

// 10^exponent for exponent >= 0, by exact steps where the powers are exact.
double PowerOfTen(std::int64_t exponent) {
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double power = 1.0;
  while (exponent > 22) {
    power *= 1e22;  // reaches infinity long before the limit, and stays there
    exponent -= 22;
  }
  return power * kExact[exponent];
}

}  // namespace

// Only +, *, / of doubles, so every IEEE-754 platform gives the same bits; a
// value that fits 53 bits with an exponent within 22 is exactly rounded.
double ParseCoordinate(std::string_view text) {
  // Most coordinates are a few plain digits, which give their value exactly.
  if (!text.empty() && text.size() <= 9) {
    std::uint32_t value = 0;
    std::size_t k = 0;
    while (k < text.size() && IsDigit(text[k])) value = value * 10 + (text[k++] - '0');
    if (k == text.size()) return value;
  }
  std::size_t i = 0;
  while (i < text.size() && IsAsciiWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  std::uint64_t mantissa = 0;
  int digits = 0;             // significant digits kept in the mantissa
  std::int64_t exponent = 0;  // power of ten that the mantissa is scaled by
  bool any_digit = false;
  auto take_digit = [&](char byte, bool fraction) {
    any_digit = true;
    if (mantissa == 0 && byte == '0') {
      if (fraction) --exponent;
      return;
    }
    if (digits < kMaxDigits) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(byte - '0');
      ++digits;
      if (fraction) --exponent;
    } else if (!fraction) {
      ++exponent;  // an integer digit beyond the kept ones still scales the value
    }
  };
  while (i < text.size() && IsDigit(text[i])) take_digit(text[i++], false);
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) take_digit(text[i++], true);
  }
  if (!any_digit) return 0.0;

  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negative_exponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negative_exponent = text[j] == '-';
      ++j;
    }
    if (j < text.size() && IsDigit(text[j])) {
      std::int64_t written = 0;
      while (j < text.size() && IsDigit(text[j])) {
        if (written < kExponentLimit) written = written * 10 + (text[j] - '0');
        ++j;
      }
      exponent += negative_exponent ? -written : written;
    }
  }

  // Zero times an infinite power would be NaN.
  if (mantissa == 0) return 0.0;
  // A mantissa below 10^19 is infinite beyond these and 0 below them anyway.
  if (exponent > kExponentClamp) exponent = kExponentClamp;
  if (exponent < -kExponentClamp) exponent = -kExponentClamp;
  double value = static_cast<double>(mantissa);
  if (exponent >= 0) {
    value *= PowerOfTen(exponent);
  } else if (exponent >= -308) {
    value /= PowerOfTen(-exponent);
  } else {
    // Two steps, so values near the bottom of the range are not lost to an infinite divisor.
    value /= 1e308;
    value /= PowerOfTen(-exponent - 308);
  }
  return negative ? -value : value;
}
