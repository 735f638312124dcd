#pragma once
// A grid of texts as a screen grid holds it (a schedule, a list): fixed rows
// and columns, one text and one integer of formatting flags per cell, sizes
// in screen pixels and the kinds of lines drawn. A document prints it as a
// table (CTDocTable::UseDataFromStringGrid, CTDocOutput::PutStringGrid).
//
// The flags of a cell:
//   kGridStyled    the styles (flags >> 20) & 7 apply: bold, italic, underline
//   kGridAligned   the alignment applies: kGridAlignLeft, else
//                  kGridAlignCenter, else kGridAlignRight
//   kGridMergeNext the next cell to the right is merged into this one
// CellFlags composes them.

#include "docs/DocTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace aw::docs {

inline constexpr int kGridStyled = 0x80000;
inline constexpr int kGridBold = 0x100000, kGridItalic = 0x200000, kGridUnderline = 0x400000;
inline constexpr int kGridAligned = 0x800000;
inline constexpr int kGridAlignLeft = 0x1000000, kGridAlignCenter = 0x2000000, kGridAlignRight = 0x4000000;
inline constexpr int kGridMergeNext = 0x8000000;

// The flags of a cell in these styles (bold, italic and underline count) and
// alignment, merging the next cell into it when bMergeNext.
int CellFlags(FontStyles styles, std::optional<HorAlign> align = std::nullopt, bool bMergeNext = false);
// The one style a flag word names: bold before italic before underline.
FontStyles GetFontStyle(int nFlags);

class CTStringGrid
{
public:
  // Counts below 1 become 1; fixed counts are clipped to the counts.
  CTStringGrid(int nColumns, int nRows, int nFixedColumns = 0, int nFixedRows = 0);

  int ColumnCount() const { return v_columns; }
  int RowCount() const { return v_rows; }
  int FixedColumns() const { return v_fixedColumns; }
  int FixedRows() const { return v_fixedRows; }

  // Cells outside the grid are ignored on writing and empty on reading.
  void SetCell(int nColumn, int nRow, std::string szText, int nFlags = 0);
  const std::string& Text(int nColumn, int nRow) const;
  int Flags(int nColumn, int nRow) const;

  // Pixels; 0 until set or measured (CTDocOutput::CalcStringGridDimensions).
  std::vector<int> columnWidths, rowHeights;

  CTDocFont font;                      // face and size of every cell
  DocColor fixedColor = 0xE0E0E0u;     // background of the fixed rows and columns
  bool bSingleBorder = true;           // the frame around the grid
  bool bHorzLines = true, bVertLines = true;           // between ordinary cells
  bool bFixedHorzLines = true, bFixedVertLines = true; // in the fixed area

private:
  bool Inside(int nColumn, int nRow) const { return nColumn >= 0 && nRow >= 0 && nColumn < v_columns && nRow < v_rows; }
  std::size_t Index(int nColumn, int nRow) const { return std::size_t(nRow) * std::size_t(v_columns) + std::size_t(nColumn); }

  int v_columns, v_rows, v_fixedColumns, v_fixedRows;
  std::vector<std::string> v_texts;
  std::vector<int> v_flags;
};

} // namespace aw::docs
