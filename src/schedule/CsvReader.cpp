// CSV as spreadsheet programs write it: comma or semicolon separated, fields
// in double quotes with doubled quotes and line breaks inside, UTF-8 with or
// without a byte-order mark, or Windows-1252 when the bytes are no UTF-8.

#include "schedule/RoomBook.h"

#include "foundation/Utf8.h"

namespace aw::schedule {

namespace {

bool IsUtf8(std::string_view bytes)
{
  for (std::size_t pos = 0; pos < bytes.size();)
    if (!NextCodePoint(bytes, pos))
      return false;
  return true;
}

std::string FromWindows1252(std::string_view bytes)
{
  // 0x80 … 0x9F; the five unassigned bytes become U+FFFD.
  static const char32_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                     0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char b : bytes) {
    const auto c = static_cast<unsigned char>(b);
    AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : static_cast<char32_t>(c));
  }
  return out;
}

std::string Decoded(std::string_view bytes, CTBookFacts& facts)
{
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    facts.szEncoding = "UTF-8 with BOM";
    bytes.remove_prefix(3);
  } else {
    facts.szEncoding = "UTF-8";
  }
  if (IsUtf8(bytes))
    return std::string(bytes);
  facts.szEncoding = "Windows-1252";
  return FromWindows1252(bytes);
}

// The separator of the first line that is no comment: the one of ";" and "," that occurs more often outside quotes.
char Separator(std::string_view text)
{
  std::size_t start = 0;
  while (start < text.size() && text[start] == '#')
    start = text.find('\n', start) == std::string_view::npos ? text.size() : text.find('\n', start) + 1;
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (std::size_t i = start; i < text.size() && (quoted || text[i] != '\n'); ++i) {
    if (text[i] == '"')
      quoted = !quoted;
    else if (!quoted && text[i] == ',')
      ++commas;
    else if (!quoted && text[i] == ';')
      ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

} // namespace

std::vector<CTBookRow> CsvRows(std::string_view bytes, CTBookFacts& facts)
{
  facts.szFormat = "CSV";
  const std::string text = Decoded(bytes, facts);
  const char separator = facts.cSeparator = Separator(text);
  std::vector<CTBookRow> rows;
  CTBookRow row;
  std::string cell;
  int line = 1;
  row.nRow = 1;
  bool quoted = false, wasQuoted = false;
  const auto endCell = [&] {
    row.cells.push_back({std::move(cell), std::nullopt, false});
    cell.clear();
    wasQuoted = false;
  };
  const auto endRow = [&] {
    endCell();
    const bool comment = !row.cells.empty() && !row.cells.front().szText.empty() && row.cells.front().szText[0] == '#';
    if (!comment)
      rows.push_back(std::move(row));
    row = {};
    row.nRow = line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n')
          ++line;
        if (c != '\r' || i + 1 >= text.size() || text[i + 1] != '\n')
          cell += c;
      }
    } else if (c == '"' && cell.find_first_not_of(" \t") == std::string::npos && !wasQuoted) {
      cell.clear();
      quoted = wasQuoted = true;
    } else if (c == separator) {
      endCell();
    } else if (c == '\n') {
      ++line;
      endRow();
    } else if (c != '\r') {
      cell += c;
    }
  }
  if (!cell.empty() || !row.cells.empty() || wasQuoted)
    endRow();
  return rows;
}

} // namespace aw::schedule
