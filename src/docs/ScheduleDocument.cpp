#include "docs/ScheduleDocument.h"

#include "docs/DocTable.h"

#include <algorithm>
#include <cstdio>

namespace aw::docs {

namespace {

constexpr std::size_t kColumnsPerTable = 9; // besides the tag: what a landscape page holds legibly

std::string CellText(const schedule::CTSheetCell& cell)
{
  if (!cell.number)
    return cell.szText;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(cell.nDecimals, 0, 9), *cell.number);
  return text;
}

// The tag column and the sheet's columns [nFirst, nEnd) as one table.
CTDocTable Part(const schedule::CTSheet& sheet, std::size_t nFirst, std::size_t nEnd)
{
  const int columns = static_cast<int>(nEnd - nFirst + 1), rows = static_cast<int>(sheet.rows.size());
  CTDocTable table(columns, rows, 1, 1);
  table.SetAllDefaultFontSize(8);
  table.SetForTitleRows(&CTDocTable::SetStyles, kBold);
  for (int r = 0; r < rows; ++r) {
    const std::vector<schedule::CTSheetCell>& row = sheet.rows[static_cast<std::size_t>(r)];
    const auto put = [&](int nColumn, std::size_t nSheetColumn) {
      if (nSheetColumn >= row.size())
        return;
      table.SetText(nColumn, r, CellText(row[nSheetColumn]));
      if (row[nSheetColumn].number)
        table.SetHorAlign(nColumn, r, HorAlign::Right);
    };
    put(0, 0);
    for (std::size_t c = nFirst; c < nEnd; ++c)
      put(static_cast<int>(c - nFirst + 1), c);
  }
  if (sheet.bTotalsRow)
    table.SetForRow(&CTDocTable::SetStyles, rows - 1, kBold);
  return table;
}

} // namespace

void WriteScheduleDocument(CTDocOutput& output, const std::string& szTitle, const schedule::CTSheet& sheet)
{
  output.SetPageGeometry(CTPageGeometry::FromCentimetres(29.7, 21.0, 1.5, 1.5, 1.5, 1.5));
  output.TextTitle(szTitle);
  output.TextSubTitle(sheet.szName);
  const std::size_t width = sheet.rows.empty() ? 0 : sheet.rows.front().size();
  for (std::size_t first = 1; first < width; first += kColumnsPerTable) {
    CTDocTable table = Part(sheet, first, std::min(width, first + kColumnsPerTable));
    output.PutDocTable(table);
    output.TextWriteln();
  }
}

} // namespace aw::docs
