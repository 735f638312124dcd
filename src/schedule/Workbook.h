#pragma once
// A sheet of cells (texts and numbers with their decimals) written as an
// .xlsx workbook or as CSV: a bold, frozen header row, number formats,
// columns as wide as their cells and an optional bold totals row.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace aw::schedule {

struct CTSheetCell
{
  std::optional<double> number; // none: the text (empty: a blank cell)
  std::string szText;
  int nDecimals = 0;

  static CTSheetCell Text(std::string szText) { return {std::nullopt, std::move(szText), 0}; }
  static CTSheetCell Number(double value, int nDecimals) { return {value, {}, nDecimals}; }
};

struct CTSheet
{
  std::string szName;
  std::vector<std::vector<CTSheetCell>> rows; // the first is the header
  bool bTotalsRow = false;                    // the last row sums up the others
};

// One line per row, comma-separated, quoted where needed, "." as the decimal mark, UTF-8.
std::string SheetCsv(const CTSheet& sheet);

// Writes the workbook and replaces the file with it in one step; none on
// success, else the one-line reason (an existing file stays as it was).
std::optional<std::string> SaveWorkbook(const std::filesystem::path& file, const std::vector<CTSheet>& sheets);
std::optional<std::string> SaveSheetCsv(const std::filesystem::path& file, const CTSheet& sheet);

} // namespace aw::schedule
