/*
 * Formats doubles with std::to_chars into a stack buffer, then restyles that text with the helpers
 * below: dropping trailing zeros, writing the exponent in the program's style, dropping the sign
 * of a zero and putting in the decimal separator. Parsing goes the other way: blanks are trimmed
 * and commas turned into points before std::from_chars reads the whole text.
 */
#include "air/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace aw {

namespace {

// Large enough for any double in fixed notation with the decimals allowed below.
using Buffer = std::array<char, 512>;
// Keeps the fixed text of any double within the buffer: 309 integer digits, a sign, the point and
// 100 decimals make 411 characters, under 512.
constexpr int kMaxFixedDecimals = 100;

std::string NonFinite(double value)
{
  if (std::isnan(value))
    return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string ToChars(double value, std::chars_format format, int nPrecision)
{
  Buffer buf;
  const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value, format, nPrecision);
  // to_chars writes no terminator, so the text ends at result.ptr.
  return std::string(buf.data(), result.ptr);
}

// "1.500" -> "1.5", "2.000" -> "2"; texts without "." stay.
void DropTrailingZeros(std::string& s)
{
  if (s.find('.') == std::string::npos)
    return;
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == '.')
    s.pop_back();
}

// Scientific text of to_chars ("1.50e-07") in the program's style: mantissa
// as given (trailing zeros dropped when asked), "E", a minus sign only for
// negative exponents, at least two exponent digits.
std::string StyleScientific(const std::string& raw, bool bDropZeros)
{
  const std::size_t e = raw.find('e');
  std::string mantissa = raw.substr(0, e);
  if (bDropZeros)
    DropTrailingZeros(mantissa);
  const int exponent = std::atoi(raw.c_str() + e + 1);
  const std::string digits = std::to_string(std::abs(exponent));
  std::string text = mantissa;
  text += 'E';
  if (exponent < 0)
    text += '-';
  // Pads a one-digit exponent, so 7 gives "E-07", while 20 and 123 stay as they are.
  if (digits.size() < 2)
    text += '0';
  text += digits;
  return text;
}

void DropSignOfZero(std::string& s)
{
  // Only a text with no digit from 1 to 9 counts as zero, so "-0.000" loses its sign and "-0.001"
  // keeps it.
  if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos)
    s.erase(0, 1);
}

void UseSeparator(std::string& s, char cDecimalSeparator)
{
  if (const std::size_t dot = s.find('.'); dot != std::string::npos)
    s[dot] = cDecimalSeparator;
}

bool IsBlank(char c)
{
  // Counts the space and every control byte as blank; the cast keeps bytes above 127 from reading
  // as negative.
  return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string Number2Str(double value, int nPrecision, char cDecimalSeparator)
{
  if (!std::isfinite(value))
    return NonFinite(value);
  // An early return, so that -0 also gives "0".
  if (value == 0)
    return "0";
  const int precision = std::clamp(nPrecision, 1, 17);
  const std::string scientific = ToChars(value, std::chars_format::scientific, precision - 1);
  // The exponent after rounding to the precision decides the notation.
  const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
  std::string text;
  // With precision 3, the value 0.000123 has exponent -4 and is written with 6 decimals as
  // "0.000123". 9.996 rounds to exponent 1 and is written as "10". 123456 has exponent 5, which is
  // not below 3, so it gives "1.23E05".
  if (exponent < precision && exponent >= -5) {
    text = ToChars(value, std::chars_format::fixed, precision - 1 - exponent);
    DropTrailingZeros(text);
  } else {
    text = StyleScientific(scientific, true);
  }
  UseSeparator(text, cDecimalSeparator);
  return text;
}

std::string Number2FmtStr(double value, int nWidth, int nDigits, char cDecimalSeparator)
{
  std::string text;
  // An nDigits of -3 asks for 3 significant digits; anything past 17 is capped.
  if (!std::isfinite(value))
    text = NonFinite(value);
  else if (nDigits >= 0)
    text = ToChars(value, std::chars_format::fixed, std::min(nDigits, kMaxFixedDecimals));
  else
    text = StyleScientific(ToChars(value, std::chars_format::scientific, std::min(-nDigits, 17) - 1), false);
  DropSignOfZero(text);
  UseSeparator(text, cDecimalSeparator);
  // Text longer than nWidth is never cut.
  if (nWidth > 0 && text.size() < static_cast<std::size_t>(nWidth))
    text.insert(0, static_cast<std::size_t>(nWidth) - text.size(), ' ');
  return text;
}

std::optional<double> ParseNumber(std::string_view szText)
{
  while (!szText.empty() && IsBlank(szText.front()))
    szText.remove_prefix(1);
  while (!szText.empty() && IsBlank(szText.back()))
    szText.remove_suffix(1);
  std::string text;
  // Only the space is removed inside the text. A tab left inside stops from_chars early, and the
  // number is refused. "1.000,5" becomes "1.000.5" and is refused the same way.
  for (char c : szText)
    if (c != ' ')
      text += c == ',' ? '.' : c;
  std::size_t start = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-'))
    start = 1;
  // Only plain decimal numbers: from_chars would also take "inf" and "nan".
  if (start >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[start])) || text[start] == '.'))
    return std::nullopt;
  double value = 0;
  // from_chars takes no leading '+', so it is skipped; a '-' stays for from_chars to read.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  // The whole text must be consumed, so "1.5abc" gives nothing.
  if (result.ec != std::errc{} || result.ptr != last || !std::isfinite(value))
    return std::nullopt;
  return value;
}

double Str2Number(std::string_view szText)
{
  return ParseNumber(szText).value_or(0);
}

const char* NumberListSeparator(char cDecimalSeparator)
{
  return cDecimalSeparator == ',' ? "; " : ", ";
}

std::string WithDecimalSeparator(std::string szText, char cDecimalSeparator)
{
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // The first and last characters are never changed, so "0.6/0.55" becomes "0,6/0,55" while "v1."
  // stays as it is.
  for (std::size_t at = 1; at + 1 < szText.size(); ++at)
    if (szText[at] == '.' && digit(szText[at - 1]) && digit(szText[at + 1]))
      szText[at] = cDecimalSeparator;
  return szText;
}

} // namespace aw
