#pragma once
// Finds English left in a German or French run: the texts a run showed,
// each with the place it was found, against the words of the same outputs in
// English. A word of the English run that comes back in the other language
// is English left over, unless the two languages share it (names, units and
// the few words that are the same in both).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace aw::test {

struct ShownText
{
  std::string text;
  std::string where; // the page, widget, output or file line it was found on
};

// The words of a text: runs of at least three letters ("Lösungen" is one
// word, "°C" none).
std::set<std::string> WordsOf(const std::string& szText);

// The words the language shares with English: allowed in its runs.
bool SharedWord(const std::string& szWord, std::uint32_t nLanguage);

// One line per English word left in the translated texts: the word, the text
// and where it was found. Empty when the run is wholly translated.
std::vector<std::string> EnglishLeft(const std::vector<ShownText>& english, const std::vector<ShownText>& translated,
                                     std::uint32_t nLanguage);

// A report of the lines, for a failing expectation.
std::string Listed(const std::vector<std::string>& lines);

} // namespace aw::test
