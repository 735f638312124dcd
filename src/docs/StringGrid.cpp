#include "docs/StringGrid.h"

#include <algorithm>

namespace aw::docs {

int CellFlags(FontStyles styles, std::optional<HorAlign> align, bool bMergeNext)
{
  int flags = 0;
  const FontStyles kept = styles & (kBold | kItalic | kUnderline);
  if (kept) flags |= kGridStyled | int(kept << 20);
  if (align) {
    flags |= kGridAligned;
    switch (*align) {
    case HorAlign::Left: flags |= kGridAlignLeft; break;
    case HorAlign::Center: flags |= kGridAlignCenter; break;
    case HorAlign::Right: flags |= kGridAlignRight; break;
    }
  }
  if (bMergeNext) flags |= kGridMergeNext;
  return flags;
}

FontStyles GetFontStyle(int nFlags)
{
  if (nFlags & kGridBold) return kBold;
  if (nFlags & kGridItalic) return kItalic;
  if (nFlags & kGridUnderline) return kUnderline;
  return 0;
}

CTStringGrid::CTStringGrid(int nColumns, int nRows, int nFixedColumns, int nFixedRows)
  : v_columns(std::max(nColumns, 1)), v_rows(std::max(nRows, 1)),
    v_fixedColumns(std::clamp(nFixedColumns, 0, v_columns)), v_fixedRows(std::clamp(nFixedRows, 0, v_rows)),
    v_texts(std::size_t(v_columns) * std::size_t(v_rows)), v_flags(v_texts.size(), 0)
{
  columnWidths.assign(std::size_t(v_columns), 0);
  rowHeights.assign(std::size_t(v_rows), 0);
}

void CTStringGrid::SetCell(int nColumn, int nRow, std::string szText, int nFlags)
{
  if (!Inside(nColumn, nRow)) return;
  v_texts[Index(nColumn, nRow)] = std::move(szText);
  v_flags[Index(nColumn, nRow)] = nFlags;
}

const std::string& CTStringGrid::Text(int nColumn, int nRow) const
{
  static const std::string empty;
  return Inside(nColumn, nRow) ? v_texts[Index(nColumn, nRow)] : empty;
}

int CTStringGrid::Flags(int nColumn, int nRow) const { return Inside(nColumn, nRow) ? v_flags[Index(nColumn, nRow)] : 0; }

} // namespace aw::docs
