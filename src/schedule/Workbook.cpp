/*
 * Turns sheets of cells into an .xlsx workbook through libxlsxwriter, or into CSV text, and saves
 * either by replacing the target file in one step. SaveWorkbook has the library write every sheet
 * into a scratch file in the temporary folder, reads those bytes back and hands them to the atomic
 * file writer. SaveSheetCsv builds the text with SheetCsv and hands it to the same writer. One
 * Formats cache is shared by all sheets of a workbook, so each pairing of decimals and weight is
 * made only once.
 */
#include "schedule/Workbook.h"

#include "platform/AtomicFile.h"
#include "schedule/RoomBook.h"

#include <xlsxwriter.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <system_error>

namespace aw::schedule {

namespace {

// Numbers the scratch files. Together with the process id, it keeps two saves in one process, even
// on different threads, from using the same path.
std::atomic<unsigned> s_scratchCount{0};

std::string NumberText(double value, int nDecimals)
{
  char text[64];
  // Decimals outside 0..9 are pulled into that range, so 3.14159 with -1 decimals prints as "3"
  // and with 12 decimals prints with 9.
  std::snprintf(text, sizeof text, "%.*f", std::clamp(nDecimals, 0, 9), value);
  return text;
}

std::string CsvField(const std::string& text)
{
  // Text stays bare unless it holds a comma, quote, CR or LF, or starts with '#'. Otherwise it is
  // wrapped in quotes with each quote doubled, so a"b becomes "a""b".
  if (text.find_first_of(",\"\n\r") == std::string::npos && (text.empty() || text[0] != '#'))
    return text;
  std::string quoted = "\"";
  for (char c : text)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::size_t Characters(const std::string& text)
{
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives the number of
  // code points: "Größe" is 7 bytes but 5 characters.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Formats by decimals and weight, made once per workbook.
class Formats
{
public:
  explicit Formats(lxw_workbook* workbook) : v_workbook(workbook) {}
  lxw_format* Get(std::optional<int> decimals, bool bBold)
  {
    // Text cells use -1 as their decimals key, so they never share a format with a number of 0
    // decimals.
    const auto key = std::pair{decimals.value_or(-1), bBold};
    if (auto it = v_formats.find(key); it != v_formats.end())
      return it->second;
    lxw_format* format = workbook_add_format(v_workbook);
    if (bBold)
      format_set_bold(format);
    if (decimals)
      format_set_num_format(format, *decimals > 0 ? ("0." + std::string(static_cast<std::size_t>(*decimals), '0')).c_str() : "0");
    return v_formats[key] = format;
  }

private:
  lxw_workbook* v_workbook;
  // The formats belong to the workbook; the map only finds them again.
  std::map<std::pair<int, bool>, lxw_format*> v_formats;
};

void WriteSheet(lxw_workbook* workbook, Formats& formats, const CTSheet& sheet)
{
  // An empty name passes null, so the library chooses its default sheet name.
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.szName.empty() ? nullptr : sheet.szName.c_str());
  std::vector<std::size_t> widths;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    // The header row is bold, and so is the last row when the sheet has a totals row.
    const bool bold = r == 0 || (sheet.bTotalsRow && r + 1 == sheet.rows.size());
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
      const CTSheetCell& cell = sheet.rows[r][c];
      const auto row = static_cast<lxw_row_t>(r);
      const auto col = static_cast<lxw_col_t>(c);
      std::string shown = cell.szText;
      // A NaN or infinite number is written as the cell's text instead. If that text is empty, the
      // cell stays blank.
      if (cell.number && std::isfinite(*cell.number)) {
        worksheet_write_number(worksheet, row, col, *cell.number, formats.Get(cell.nDecimals, bold));
        // The width is measured on the text as shown, so 3.14159 with 2 decimals counts as 4
        // characters.
        shown = NumberText(*cell.number, cell.nDecimals);
      } else if (!cell.szText.empty()) {
        worksheet_write_string(worksheet, row, col, cell.szText.c_str(), formats.Get(std::nullopt, bold));
      }
      // Rows may differ in length; the widths grow to cover the longest row seen.
      widths.resize(std::max(widths.size(), c + 1), 0);
      widths[c] = std::max(widths[c], Characters(shown));
    }
  }
  for (std::size_t c = 0; c < widths.size(); ++c)
    worksheet_set_column(worksheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         static_cast<double>(std::min<std::size_t>(widths[c] + 2, 60)), nullptr);
  // Keeps the header row in view while scrolling.
  worksheet_freeze_panes(worksheet, 1, 0);
}

} // namespace

std::string SheetCsv(const CTSheet& sheet)
{
  std::string csv;
  for (const auto& row : sheet.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0)
        csv += ',';
      const CTSheetCell& cell = row[c];
      // Numbers are never quoted. A non-finite number falls back to its text, as it does in the
      // workbook.
      csv += cell.number && std::isfinite(*cell.number) ? NumberText(*cell.number, cell.nDecimals) : CsvField(cell.szText);
    }
    // Every row ends in CR LF, the last one included; a short row yields fewer fields.
    csv += "\r\n";
  }
  return csv;
}

std::optional<std::string> SaveSheetCsv(const std::filesystem::path& file, const CTSheet& sheet)
{
  std::string error;
  if (!platform::WriteFileAtomically(file, SheetCsv(sheet), error))
    return file.string() + ": " + error;
  return std::nullopt;
}

std::optional<std::string> SaveWorkbook(const std::filesystem::path& file, const std::vector<CTSheet>& sheets)
{
  // The library writes to a path: a private file first, then the bytes replace the target in one step.
  std::error_code ec;
  const std::filesystem::path scratch = std::filesystem::temp_directory_path(ec) /
                                        ("airwright-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(++s_scratchCount) + ".xlsx");
  if (ec)
    return file.string() + ": no folder for temporary files (" + ec.message() + ")";
  lxw_workbook* workbook = workbook_new(scratch.c_str());
  if (!workbook)
    return file.string() + ": the workbook cannot be made";
  Formats formats(workbook);
  for (const CTSheet& sheet : sheets)
    WriteSheet(workbook, formats, sheet);
  // workbook_close writes the file and frees the workbook with its formats, so the Formats cache
  // must not be used after this.
  const lxw_error closed = workbook_close(workbook);
  std::optional<std::string> bytes = closed == LXW_NO_ERROR ? ReadFileBytes(scratch) : std::nullopt;
  // The scratch file is removed whether or not it could be read; a failure to remove it is
  // ignored.
  std::filesystem::remove(scratch, ec);
  if (!bytes)
    return file.string() + ": the workbook cannot be written (" + lxw_strerror(closed) + ")";
  std::string error;
  if (!platform::WriteFileAtomically(file, *bytes, error))
    return file.string() + ": " + error;
  return std::nullopt;
}

} // namespace aw::schedule
