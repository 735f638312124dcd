/*
 * Helpers for document output. Page sizes are converted from centimetres to twips, with default
 * margins for zero values. Fonts are kept in a role table and a face-name list that is searched
 * ignoring case. Table grids are measured through a text-measure callback. Text is wrapped to a
 * pixel width, a space between a number and its unit is made non-breaking, and multi-level heading
 * numbers are generated.
 */
#include "docs/DocOutput.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace aw::docs {
namespace {

bool SameFaceName(const std::string& a, const std::string& b)
{
  // Compared byte by byte through ASCII tolower; strings of different length never match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// UsableWidth uses this margin wherever a side's margin is zero.
constexpr int kDefaultMarginTwips = 1797;

} // namespace

// There are 1440 twips per inch and 2.54 cm per inch, so 2.54 cm gives 1440 and 21 cm gives
// 11905.5, which rounds to 11906.
int CTPageGeometry::CmToTwips(double dCm) { return int(std::lround(dCm * 1440.0 / 2.54)); }

CTPageGeometry CTPageGeometry::FromCentimetres(double dPaperW, double dPaperH, double dMarginL, double dMarginR, double dMarginT, double dMarginB)
{
  return {CmToTwips(dPaperW), CmToTwips(dPaperH), CmToTwips(dMarginL), CmToTwips(dMarginR), CmToTwips(dMarginT), CmToTwips(dMarginB)};
}

int CTPageGeometry::UsableWidth() const
{
  // For example, an 11906-twip page with both margins 0 leaves 11906 - 1797 - 1797 = 8312.
  return paperW - (marginL ? marginL : kDefaultMarginTwips) - (marginR ? marginR : kDefaultMarginTwips);
}

CTDocOutput::CTDocOutput() : v_fontNames{"Arial", "Tahoma", "Verdana", "Courier New", "Segoe UI", "MS Sans Serif"}
{
  // Every role starts in Arial; only the size and style differ.
  auto set = [this](DocFontRole role, int nSizePt, FontStyles styles) { v_fonts[std::size_t(role)] = CTDocFont{"Arial", nSizePt, styles}; };
  set(DocFontRole::Normal, 10, 0);
  set(DocFontRole::Title, 12, kBold);
  set(DocFontRole::SubTitle, 10, kBold);
  set(DocFontRole::Heading0, 20, kBold);
  set(DocFontRole::Heading1, 18, kBold);
  set(DocFontRole::Heading2, 16, kBold | kItalic);
  set(DocFontRole::Heading3, 14, kBold);
  set(DocFontRole::Heading4, 12, kBold | kItalic);
}

void CTDocOutput::SetFont(DocFontRole role, const CTDocFont& font)
{
  v_fonts[std::size_t(role)] = font;
  // The face is added to the name list so that FontNumber can find it for the new font.
  AddFontName(font.name);
}

void CTDocOutput::AddFontName(const std::string& szName)
{
  // A face that differs only in letter case from one already listed is not added again.
  if (FontNumber(szName) < 0) v_fontNames.push_back(szName);
}

int CTDocOutput::FontNumber(const std::string& szName) const
{
  for (std::size_t i = 0; i < v_fontNames.size(); ++i)
    if (SameFaceName(v_fontNames[i], szName)) return int(i);
  return -1;
}

int CTDocOutput::OutlineLevel(DocFontRole role)
{
  switch (role) {
  case DocFontRole::Heading0:
  // Heading0 and Heading1 share outline level 0; roles that are not headings get -1.
  case DocFontRole::Heading1: return 0;
  case DocFontRole::Heading2: return 1;
  case DocFontRole::Heading3: return 2;
  case DocFontRole::Heading4: return 3;
  default: return -1;
  }
}

void CTDocOutput::PutGraphicFromFile(double, const std::string&, int, int, int) {}

void CTDocOutput::PutStringGrid(const CTStringGrid& grid)
{
  CTDocTable table(grid);
  PutDocTable(table);
}

void CTDocOutput::CalcStringGridDimensions(CTStringGrid& grid, int nApplExtraWidth, const CTDocTextMeasure& measure)
{
  CTDocTable table(grid);
  table.CalculatePixelSizes(nApplExtraWidth, measure);
  // The grid's width and height vectors must already hold an entry for every measured column and
  // row.
  for (int c = 0; c < table.NbColumns(); ++c) grid.columnWidths[std::size_t(c)] = table.GetColumnWidth(c);
  for (int r = 0; r < table.NbRows(); ++r) grid.rowHeights[std::size_t(r)] = table.GetRowHeight(r);
}

std::string CTDocOutput::SplitStringInLines(const std::string& szText, const CTDocFont& font, int nMaxPixelWidth,
                                            const CTDocTextMeasure& measure)
{
  std::string result;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = szText.find("\r\n", start);
    const std::string paragraph = szText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Words keep the blanks that follow them.
    std::string line;
    std::size_t at = 0;
    // Each word carries its trailing blanks. A line breaks only once it has text, so a single word
    // wider than the limit stays alone on its line.
    while (at < paragraph.size()) {
      std::size_t next = paragraph.find(' ', at);
      next = next == std::string::npos ? paragraph.size() : paragraph.find_first_not_of(' ', next);
      if (next == std::string::npos) next = paragraph.size();
      const std::string word = paragraph.substr(at, next - at);
      if (!line.empty() && measure.TextWidth(line + word, font) > nMaxPixelWidth) {
        // A wrapped line gets an extra blank before the line break; for example, "aa bb" that does
        // not fit becomes "aa  \r\nbb".
        result += line + " \r\n";
        line.clear();
      }
      line += word;
      at = next;
    }
    result += line;
    if (end == std::string::npos) break;
    result += "\r\n";
    start = end + 2;
  }
  return result;
}

void EnsureMeasured(CTDocTable& table, const CTDocTextMeasure& measure)
{
  // A total width of 0 is taken to mean the table has not been measured yet.
  if (table.GetTotalPixelWidth() == 0) table.CalculatePixelSizes(0, measure);
}

std::string KeepNumbersWithUnits(const std::string& szText)
{
  std::string out;
  out.reserve(szText.size() + 8);
  for (std::size_t i = 0; i < szText.size(); ++i) {
    const bool afterDigit = i > 0 && std::isdigit(static_cast<unsigned char>(szText[i - 1]));
    const bool beforeUnit = i + 1 < szText.size() && szText[i + 1] != ' ' && !std::isdigit(static_cast<unsigned char>(szText[i + 1]));
    // For example, "10 cm" gets a no-break space, while "10 20" and a blank at the end of the text
    // are left as they are.
    if (szText[i] == ' ' && afterDigit && beforeUnit) out += kNoBreakSpace;
    else out += szText[i];
  }
  return out;
}

} // namespace aw::docs

namespace aw::docs {

std::string CTHeadingNumbers::Next(int nLevel)
{
  // Out-of-range levels are clamped. Counts 1 and 2 at levels 0 and 1 give "1.3." for Next(1), and
  // "2." for Next(0), which also zeroes the deeper levels.
  nLevel = std::clamp(nLevel, 0, int(v_counts.size()) - 1);
  ++v_counts[std::size_t(nLevel)];
  std::fill(v_counts.begin() + nLevel + 1, v_counts.end(), 0);
  std::string number;
  for (int level = 0; level <= nLevel; ++level) number += std::to_string(v_counts[std::size_t(level)]) + ".";
  return number;
}

} // namespace aw::docs
