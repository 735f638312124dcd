/*
 * Tests how message numbers become texts. The fixture registers the program's message ranges, and
 * `GetUnicodeString` then finds the range holding a number, fetches its template and replaces `$n`
 * placeholders with the parameters. Further tests cover a translator hook that sees the template
 * before substitution, the range registry's overlap and ordering rules, and placeholder parsing on
 * its own. Two unrelated text helpers are also checked here: filtering typed number text and
 * shortening file paths for labels.
 */
#include "i18n/BaseMsgMan.h"

#include "i18n/MessageTexts.h"

#include <gtest/gtest.h>

namespace aw::i18n {
namespace {

// The constructor registers the program messages before every test. `ProgramMessagesRegisterOnce`
// shows that repeating this adds no ranges, so doing it per test does not pile up entries.
class MessageResolutionTest : public ::testing::Test
{
protected:
  MessageResolutionTest() { RegisterProgramMessages(); }
};

TEST_F(MessageResolutionTest, ResolvesNumbersWithTheirParameters)
{
  struct Case
  {
    int nr;
    MessageParams params;
    std::string expected;
  };
  // Each case pairs a number and its parameters with the exact expected text. Negative numbers,
  // the ordinary range and the 5000 range are all drawn from, so each registered span is
  // exercised.
  const std::vector<Case> cases = {
    {5, {}, "Room air limits"},
    {6, {"10", "30"}, "Temperature range: 10 .. 30"},
    {-1, {"a.awr"}, "File a.awr not found"},
    {-12, {"X"}, "You need administrator rights to uninstall X. Only the user preferences are removed"},
    {74, {}, "Your project has not been saved. Save it now?"},
    {119, {}, "There are no printers defined in Windows"},
    {5002, {"cat", "7"}, "Database error in 'cat', code = 7."},
    {5021, {}, "SQL server: Error executing select statement"},
    // A parameter is inserted as it stands, never scanned again.
    {6, {"$2", "30"}, "Temperature range: $2 .. 30"},
    {41, {"$1", "$$2"}, "Maximum bitmap size is $1x$$2 pixels"},
    // A placeholder without a parameter stays.
    {6, {"10"}, "Temperature range: 10 .. $2"},
    {120, {"400 l/s", "50 l/s", "300 l/s"}, "The airflow 400 l/s is outside the unit's range 50 l/s – 300 l/s."},
    {124, {"cat.edi", "left out 1 table"}, "The catalogue cat.edi was read in part: left out 1 table."},
    // Numbers outside every range give an empty text.
    {-13, {"x"}, ""},
    {1000, {}, ""},
    {4999, {}, ""},
    {5022, {}, ""},
    {20001, {}, ""},
    // The literal lines of -100, with no placeholder replaced.
    {kMsgLines, {"a", "b"}, "a\r\nb"},
    {kMsgLines, {"cost $1"}, "cost $1"},
    {kMsgLines, {}, ""},
  };
  for (const Case& c : cases) {
    // The trace puts the message number into any failure, since the expected text alone does not
    // say which case failed.
    SCOPED_TRACE(c.nr);
    EXPECT_EQ(GetUnicodeString(c.nr, c.params), c.expected);
  }
}

TEST_F(MessageResolutionTest, EveryNumberedMessageOfTheProgramResolves)
{
  // Only numbers inside these spans are required to have text. Numbers between the spans are not
  // checked here.
  const std::vector<std::pair<int, int>> ranges = {{-12, -1}, {2, 31}, {33, 123}, {5000, 5021}};
  for (const auto& [low, high] : ranges)
    for (int nr = low; nr <= high; ++nr)
      EXPECT_FALSE(GetUnicodeString(nr).empty()) << nr;
}

TEST_F(MessageResolutionTest, TranslatorTurnsSourceTextsBeforeTheirPlaceholders)
{
  // The translator matches the whole template with `$1` and `$2` still in it. Translation must
  // therefore happen before substitution; otherwise it would see "Temperature range: 10 .. 30" and
  // fall through to returning the text unchanged.
  SetMessageTranslator([](const std::string& text) {
    return text == "Temperature range: $1 .. $2" ? std::string("Plage: $1 à $2") : text;
  });
  EXPECT_EQ(GetUnicodeString(6, {"10", "30"}), "Plage: 10 à 30");
  // `kMsgLines` joins its parameters literally, so even a parameter equal to the translated
  // template stays English.
  EXPECT_EQ(GetUnicodeString(kMsgLines, {"Temperature range: $1 .. $2"}), "Temperature range: $1 .. $2");
  // The translator is global, so it is reset to an empty function and later tests see untranslated
  // text.
  SetMessageTranslator({});
}

TEST(PlaceholderTest, TakesAllDigitsOfANumber)
{
  MessageParams params;
  for (int i = 1; i <= 10; ++i)
    params.push_back("p" + std::to_string(i));
  // The longest run of digits is read, so `$10` is p10 and not p1 followed by "0". `$0` and `$11`
  // name no parameter and stay as written. A lone `$` or `$x` is not a placeholder.
  EXPECT_EQ(ReplacePlaceholders("$10|$1|$1$2|$0|$11|$|$x", params), "p10|p1|p1p2|$0|$11|$|$x");
  // With one parameter, `$10` stays whole rather than falling back to `$1` followed by "0".
  EXPECT_EQ(ReplacePlaceholders("$10", {"one"}), "$10");
  // A number too large for any integer type is left as text instead of being parsed.
  EXPECT_EQ(ReplacePlaceholders("$99999999999999999999999", {"one"}), "$99999999999999999999999");
}

TEST(MessageRangesTest, OverlappingRangesAreIgnoredAndNewRangesSearchedFirst)
{
  // This is a local registry, separate from the program's `MessageRanges()`, so the overlap rules
  // can be tested from an empty start.
  CTMessageRanges ranges;
  // Each function returns its prefix plus the number. The result thus shows which range answered,
  // for example "a100" from the first range.
  auto text = [](const std::string& s) { return [s](int n) { return s + std::to_string(n); }; };
  EXPECT_TRUE(ranges.AddObtainStringFunc(text("a"), 0, 119));
  EXPECT_FALSE(ranges.AddObtainStringFunc(text("b"), 100, 200)); // lowest inside
  EXPECT_FALSE(ranges.AddObtainStringFunc(text("b"), -5, 0));    // highest on a bound
  EXPECT_FALSE(ranges.AddObtainStringFunc(text("b"), -5, 500));  // encloses 0 ... 119
  EXPECT_FALSE(ranges.AddObtainStringFunc(text("b"), 300, 200)); // empty
  // The span 200 … 300 touches no existing bound, so it is accepted. This is the second accepted
  // range after the four refusals.
  EXPECT_TRUE(ranges.AddObtainStringFunc(text("c"), 200, 300));
  ASSERT_EQ(ranges.Ranges().size(), 2u);
  // The newest range is placed at the front, so lookups try it first.
  EXPECT_EQ(ranges.Ranges().front().nLowest, 200);
  EXPECT_EQ(GetUnicodeString(ranges, 100, {}), "a100");
  EXPECT_EQ(GetUnicodeString(ranges, 250, {}), "c250");
  // The number 150 lies in no accepted range, because 100 … 200 was refused, so the lookup gives
  // empty text.
  EXPECT_EQ(GetUnicodeString(ranges, 150, {}), "");
}

TEST(MessageRangesTest, ProgramMessagesRegisterOnce)
{
  RegisterProgramMessages();
  const std::size_t count = MessageRanges().Ranges().size();
  RegisterProgramMessages();
  EXPECT_EQ(MessageRanges().Ranges().size(), count);
  // Ranges are kept newest first, so the back holds the earliest registration.
  EXPECT_EQ(MessageRanges().Ranges().back().nLowest, -12); // the manager's range came first
}

TEST(CheckNumberTest, FiltersTypedTextForBothSeparators)
{
  struct Case
  {
    const char* text;
    char separator;
    const char* expected;
  };
  // The cases show how text is filtered. A character that cannot appear is replaced by 0 (`1a2`
  // becomes `102`), and spaces are dropped. Either separator becomes the chosen one, but a second
  // separator becomes 0 (`1.2.3` becomes `1.203`). `e` or `d` becomes `E`, but not before a digit
  // (`e5` becomes `05`), not twice (`1e2e3`) and not followed by a separator (`1e2.5` becomes
  // `1E205`). A second sign becomes 0 (`--1` becomes `-01`).
  const std::vector<Case> cases = {
    {"1a2", '.', "102"},          {"-1.5e-3", '.', "-1.5E-3"}, {"1.2.3", '.', "1.203"},
    {"e5", '.', "05"},            {"--1", '.', "-01"},         {"1 000", '.', "1000"},
    {"1,5", '.', "1.5"},          {"1.5", ',', "1,5"},         {"1,5", ',', "1,5"},
    {"1,2.3", ',', "1,203"},      {"2d+4", '.', "2E+4"},       {"1e2.5", '.', "1E205"},
    {"1e2e3", '.', "1E203"},      {"+-2", '.', "+02"},         {"", '.', ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckNumber(c.text, c.separator), c.expected) << c.text << " with " << c.separator;
}

TEST(NumberTextTest, IntegerTextIsASignAndDigits)
{
  // Surrounding spaces are allowed, but a separator or a lone sign is not an integer.
  EXPECT_TRUE(IsIntegerText(" -12 "));
  EXPECT_FALSE(IsIntegerText("1,0"));
  EXPECT_FALSE(IsIntegerText("-"));
}

TEST(ReducedFileNameTest, ShortensLongPathsForLabels)
{
  // Paths longer than 30 characters keep their leading folders and the file name, with `...` in
  // place of the middle. A path with no middle folder to drop stays whole. The last case counts
  // characters rather than bytes.
  const std::vector<std::pair<std::string, std::string>> cases = {
    {"/home/me/Projects/Ventilation/Offices/hall.awr", "/home/.../hall.awr"},
    {"data/Projects/Ventilation/Offices/hall.awr", "data/Projects/.../hall.awr"},
    {"/short/hall.awr", "/short/hall.awr"},                       // at most 30 characters
    {"a_file_name_without_any_folder_part.awr", "a_file_name_without_any_folder_part.awr"},
    {"/averyveryverylongfoldername/hall.awr", "/averyveryverylongfoldername/hall.awr"}, // nothing to leave out
    {"/home/ünïcødé/ä/ö/hall.awr", "/home/ünïcødé/ä/ö/hall.awr"}, // 26 characters, more bytes
  };
  for (const auto& [path, expected] : cases)
    EXPECT_EQ(ReducedFileName(path), expected) << path;
}

} // namespace
} // namespace aw::i18n
