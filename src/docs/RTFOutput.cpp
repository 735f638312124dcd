#include "docs/RTFOutput.h"

#include "docs/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace aw::docs {
namespace {

// Starting colour list; colours added by AddColor follow these, and a colour's RTF number is its
// 1-based position here.
constexpr DocColor kDefaultColors[] = {0x000000, 0xFF0000, 0xFFFF00, 0x008000, 0xFF00FF, 0x0000FF,
                                       0x00FFFF, 0xFFFFFF, 0x800000, 0x00FF00, 0x008080, 0x800080,
                                       0x000080, 0x808000, 0x808080, 0xC0C0C0, 0x4080FF, 0xE0E0E0};

// One section-numbering definition per outline level, written at the end of the document header.
constexpr const char* kSectionNumbering[] = {
  "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}",
  "{\\*\\pnseclvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}",
  "{\\*\\pnseclvl3\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}",
  "{\\*\\pnseclvl4\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxta )}}",
  "{\\*\\pnseclvl5\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
  "{\\*\\pnseclvl6\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
  "{\\*\\pnseclvl7\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
  "{\\*\\pnseclvl8\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
  "{\\*\\pnseclvl9\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
};

// Indents of the nine list levels: first-line indent, left indent, tab stop.
constexpr int kListIndents[9][3] = {{-360, 360, 360},    {-432, 792, 1080},   {-504, 1224, 1800},
                                    {-648, 1728, 2160},  {-792, 2232, 2880},  {-936, 2736, 3600},
                                    {-1080, 3240, 4320}, {-1224, 3744, 4680}, {-1440, 4320, 5400}};

// Two lowercase hex digits of the low byte, for \'hh escapes in the list table; Hex2(18) gives
// "12".
std::string Hex2(int n)
{
  static constexpr char kDigits[] = "0123456789abcdef";
  return {kDigits[(n >> 4) & 15], kDigits[n & 15]};
}

std::string UnicodeEscape(char32_t unit) { return "\\u" + std::to_string(int(std::int16_t(std::uint16_t(unit)))) + " "; }

// Backslash and braces are RTF syntax; 0x80–0x9F and anything above 0xFF have no byte of the same
// value in code page 1252, while the rest do and go out raw.
bool NeedsEscape(char32_t c) { return c == '\\' || c == '{' || c == '}' || (c >= 0x80 && c < 0xA0) || c > 0xFF; }

// The pixel size a PNG states in its header; false when the bytes are no PNG.
bool PngSize(const std::string& png, int& nWidth, int& nHeight)
{
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Width and height sit at offsets 16 and 20, in the IHDR chunk that follows the 8-byte
  // signature, so fewer than 24 bytes cannot hold them.
  if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin(), [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
    return false;
  auto be32 = [&png](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  nWidth = int(be32(16));
  nHeight = int(be32(20));
  return nWidth > 0 && nHeight > 0;
}

// Uppercase hex, with a line break after every 64 bytes (128 digits) and after the last byte;
// empty input gives an empty string. The reserve counts two break characters per 64 bytes.
std::string HexLines(const std::string& bytes)
{
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2 + bytes.size() / 32 + 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
    if ((i + 1) % 64 == 0 || i + 1 == bytes.size()) hex += "\r\n";
  }
  return hex;
}

std::string_view AlignWord(HorAlign align)
{
  switch (align) {
  case HorAlign::Right: return "\\qr ";
  case HorAlign::Center: return "\\qc ";
  default: return "\\ql ";
  }
}

std::string_view VerAlignWord(VerAlign align)
{
  switch (align) {
  case VerAlign::Bottom: return "\\clvertalb ";
  case VerAlign::Center: return "\\clvertalc ";
  default: return "\\clvertalt ";
  }
}

constexpr int PixelsToTwips(int nPixels) { return nPixels * kTwipsPerLogicalPixel; }

} // namespace

// The colour list starts with the default table; AddColor can grow it only until the header is
// written.
CTRTFOutput::CTRTFOutput() : v_colors(std::begin(kDefaultColors), std::end(kDefaultColors)) {}

void CTRTFOutput::AddColor(DocColor color)
{
  // After the header the colour table is already out, so later colours are dropped; a colour
  // already listed is not added twice.
  if (!v_initialized && ColorNumber(color) == 0) v_colors.push_back(color);
}

int CTRTFOutput::ColorNumber(DocColor color) const
{
  const auto it = std::find(v_colors.begin(), v_colors.end(), color);
  // 0 means not listed, which in RTF selects the automatic colour, entry 0 of the colour table.
  return it == v_colors.end() ? 0 : int(it - v_colors.begin()) + 1;
}

void CTRTFOutput::WriteRaw(std::string_view s) { v_out.append(s); }

void CTRTFOutput::WriteLine(std::string_view s)
{
  v_out.append(s);
  v_out.append("\r\n");
}

void CTRTFOutput::BeginGroup(std::string_view szWords, bool bDestination)
{
  const bool inherited = !v_unicodeSkipSaid.empty() && v_unicodeSkipSaid.back();
  v_unicodeSkipSaid.push_back(inherited && !bDestination);
  v_out.push_back('{');
  v_out.append(szWords);
}

void CTRTFOutput::EndGroup()
{
  if (!v_unicodeSkipSaid.empty()) v_unicodeSkipSaid.pop_back();
  v_out.push_back('}');
}

void CTRTFOutput::WriteText(std::string_view szUtf8)
{
  for (char32_t c : DecodeUtf8(szUtf8)) {
    // CR is dropped so that CRLF yields one paragraph break; other control characters except LF
    // and tab are dropped as well.
    if (c == '\r' || (c < 0x20 && c != '\n' && c != '\t')) continue;
    if (c == '\n') {
      WriteLine("\\par");
    } else if (c == 0xA0) {
      WriteRaw("\\~"); // a blank no line ends at
    } else if (c == '\t') {
      WriteRaw("\\tab ");
    } else if (!NeedsEscape(c)) {
      v_out.push_back(char(static_cast<unsigned char>(c)));
    } else {
      // Without "\uc0" in force a reader would drop the character after each escape.
      if (!v_unicodeSkipSaid.empty() && !v_unicodeSkipSaid.back()) {
        WriteRaw("\\uc0 ");
        v_unicodeSkipSaid.back() = true;
      }
      if (c > 0xFFFF) {
        WriteRaw(UnicodeEscape(0xD800 + ((c - 0x10000) >> 10)));
        WriteRaw(UnicodeEscape(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        WriteRaw(UnicodeEscape(c));
      }
    }
  }
}

// The output methods (text, headings, tables, pictures, breaks) call this first: it writes the
// header on the first call and refuses output once Finish has run.
bool CTRTFOutput::Writable()
{
  if (v_finished) return false;
  if (!v_initialized) WriteHeader();
  return true;
}

std::string CTRTFOutput::Finish()
{
  // A second Finish returns an empty string, since v_out has already been moved out.
  if (v_finished) return {};
  Writable();
  EndGroup();
  WriteLine("");
  v_finished = true;
  // Without pictures the buffer is moved out as it is; otherwise the recorded pictures are
  // rendered and spliced in.
  return v_pictures.empty() ? std::move(v_out) : WithPictures();
}

void CTRTFOutput::WriteHeader()
{
  // Set before anything is written, which freezes the colour list before WriteColorTable writes it
  // and keeps Writable from calling WriteHeader again.
  v_initialized = true;
  BeginGroup("\\rtf1\\ansi\\ansicpg1252\\uc0");
  v_unicodeSkipSaid.back() = true;
  WriteLine("");
  WriteLine("\\deff0\\deflang" + std::to_string(v_langId) + "\\deflangfe" + std::to_string(v_langId));
  WriteFontTable();
  WriteColorTable();
  WriteStyleSheet();
  WriteListTable();
  WritePageSetup();
  // Decorations are written only when a definition is set and asks for them; NewSection repeats
  // this step for each later section.
  if (v_decorations && v_decorations->v_mustPrintDecorations) {
    WriteHeaderFooter(true);
    WriteHeaderFooter(false);
  }
  for (const char* line : kSectionNumbering) WriteLine(line);
}

void CTRTFOutput::WriteFontTable()
{
  WriteLine("{\\fonttbl");
  for (std::size_t i = 0; i < FontNames().size(); ++i)
    WriteLine("{\\f" + std::to_string(i) + "\\fnil\\fcharset0\\fprq0 " + FontNames()[i] + ";}");
  WriteLine("}");
}

void CTRTFOutput::WriteColorTable()
{
  // The lone ";" is the empty entry 0, so v_colors[i] becomes colour i + 1, matching ColorNumber.
  WriteLine("{\\colortbl;");
  for (DocColor color : v_colors) {
    const DocColor c = ResolveColor(color);
    WriteLine("\\red" + std::to_string(RedOf(c)) + "\\green" + std::to_string(GreenOf(c)) + "\\blue" + std::to_string(BlueOf(c)) + ";");
  }
  WriteLine("}");
}

void CTRTFOutput::WriteStyleSheet()
{
  const std::string n = std::to_string(HalfPoints());
  WriteLine("{\\stylesheet");
  WriteLine("{\\nowidctlpar\\widctlpar\\adjustright \\fs" + n + "\\cgrid \\snext0 Normal;}");
  struct Style
  {
    DocFontRole role;
    bool numbered;
    const char* name;
  };
  // Each style's \s number is the role's integer value (see WriteStyleProps); only the Heading
  // roles take list numbering.
  static constexpr Style kStyles[] = {{DocFontRole::Heading0, true, "heading 1"}, {DocFontRole::Heading1, true, "heading 1"},
                                      {DocFontRole::Heading2, true, "heading 2"}, {DocFontRole::Heading3, true, "heading 3"},
                                      {DocFontRole::Heading4, true, "heading 4"}, {DocFontRole::Title, false, "heading 5"},
                                      {DocFontRole::SubTitle, false, "heading 6"}};
  for (const Style& style : kStyles) {
    WriteRaw("{");
    WriteStyleProps(style.role, style.numbered);
    WriteLine(std::string("\\sbasedon0 \\snext0 ") + style.name + ";}");
  }
  WriteLine("{\\*\\cs10 \\additive Default Paragraph Font;}");
  WriteLine("{\\s15\\nowidctlpar\\widctlpar \\fs" + n + "\\cgrid \\sbasedon0 \\snext15 header;}");
  WriteLine("{\\s16\\nowidctlpar\\widctlpar \\fs" + n + "\\cgrid \\sbasedon0 \\snext16 footer;}");
  WriteLine("{\\*\\cs17 \\additive \\sbasedon10 page number;}");
  WriteLine("}");
}

void CTRTFOutput::WriteListTable()
{
  WriteLine("{\\*\\listtable");
  WriteLine("{\\list\\listtemplateid67698719");
  // Level k shows k numbers joined by dots. Its \leveltext starts with its length 2k, then one
  // placeholder byte per level, each followed by "."; \levelnumbers gives the placeholders'
  // positions 1, 3, 5. For k = 3: \'06\'00.\'01.\'02. and \'01\'03\'05.
  for (int k = 1; k <= 9; ++k) {
    WriteLine("{\\listlevel\\levelnfc0\\leveljc0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0");
    std::string text = "{\\leveltext\\'" + Hex2(2 * k);
    std::string numbers = "{\\levelnumbers";
    for (int level = 0; level < k; ++level) {
      text += "\\'" + Hex2(level) + ".";
      numbers += "\\'" + Hex2(2 * level + 1);
    }
    const int* indent = kListIndents[k - 1];
    WriteLine(text + ";}");
    WriteLine(numbers + ";}\\fi" + std::to_string(indent[0]) + "\\li" + std::to_string(indent[1]) + "\\jclisttab\\tx" + std::to_string(indent[2]) + " }");
  }
  WriteLine("{\\listname ;}");
  // This id ties the list to the override \ls1 that numbered heading styles use.
  WriteLine("\\listid1411465531");
  WriteLine("}");
  WriteLine("}");
  WriteLine("{\\*\\listoverridetable{\\listoverride\\listid1411465531\\listoverridecount0\\ls1}}");
}

void CTRTFOutput::WritePageSetup()
{
  const CTPageGeometry& page = PageGeometry();
  std::string line = "\\widowctrl\\ftnbj\\aenddoc\\formshade\\viewkind1\\viewscale100\\pgbrdrhead\\pgbrdrfoot";
  const std::pair<const char*, int> values[] = {{"\\paperw", page.paperW}, {"\\paperh", page.paperH}, {"\\margl", page.marginL},
                                                {"\\margr", page.marginR}, {"\\margt", page.marginT}, {"\\margb", page.marginB}};
  for (const auto& [word, value] : values)
    if (value != 0) line += word + std::to_string(value);
  WriteLine(line + "\\deftab283");
  WriteLine(" \\fet0\\sectd");
  WriteLine("\\noxlattoyen");
  // Landscape only when the paper is wider than high.
  if (page.paperH < page.paperW) WriteLine("\\lndscpsxn");
  WriteLine("\\linex0\\endnhere\\sectdefaultcl");
}

void CTRTFOutput::WriteStyleProps(DocFontRole role, bool bNumbered)
{
  const int position = int(role);
  // The style number is the role's integer value, matching the stylesheet entries.
  std::string props = "\\s" + std::to_string(position) + "\\sb240\\sa60\\keepn\\nowidctlpar\\widctlpar";
  if (role == DocFontRole::Heading0 || role == DocFontRole::Heading1 || role == DocFontRole::Heading2) props += "\\tx567";
  if (role == DocFontRole::Heading3) props += "\\tx851";
  if (role == DocFontRole::Heading4) props += "\\tx1134";
  if (bNumbered) {
    // Depth is the role's distance from Heading1; at depth 0 no \ilvl is written, level 0 being
    // the default.
    const int depth = position - int(DocFontRole::Heading1);
    props += "\\ls1";
    if (depth > 0) props += "\\ilvl" + std::to_string(depth);
    props += "\\outlinelevel" + std::to_string(depth);
  }
  WriteRaw(props + "\\adjustright ");
  WriteFontProps(Font(role));
}

void CTRTFOutput::WriteFontProps(const CTDocFont& font)
{
  std::string props;
  if (font.styles & kBold) props += "\\b";
  if (font.styles & kItalic) props += "\\i";
  if (font.styles & kUnderline) props += "\\ul";
  if (font.styles & kStrikeOut) props += "\\strike";
  // A face missing from the font table falls back to the default font 0.
  const int face = std::max(FontNumber(font.name), 0);
  // Every run says its language, so that readers spell-check and hyphenate it as written.
  WriteRaw(props + "\\cf" + std::to_string(ColorNumber(font.color)) + "\\f" + std::to_string(face) + "\\fs" + std::to_string(font.sizePt * 2) +
           "\\lang" + std::to_string(v_langId) + "\\cgrid ");
}

void CTRTFOutput::WriteRun(const CTDocFont& font, const std::string& szText, int nTabIndex)
{
  WriteFontProps(font);
  for (int i = 0; i < nTabIndex; ++i) WriteRaw("\\tab ");
  WriteText(szText);
  // Marks the paragraph as holding text, so a heading or table that follows ends it first.
  v_haveText = true;
  v_afterTable = false;
  // Bold, italic, underline and strike-out stay on in RTF until turned off, so they are switched
  // off after the text; colour, face and size are restated by the next WriteFontProps.
  if (font.styles & kBold) WriteRaw("\\b0 ");
  if (font.styles & kItalic) WriteRaw("\\i0 ");
  if (font.styles & kUnderline) WriteRaw("\\ul0 ");
  if (font.styles & kStrikeOut) WriteRaw("\\strike0 ");
}

void CTRTFOutput::TextStyle(const std::string& szText, FontStyles extraStyles, DocColor color, int nTabIndex)
{
  if (!Writable()) return;
  CTDocFont font = Font(DocFontRole::Normal);
  font.styles |= extraStyles;
  font.color = color;
  WriteRun(font, szText, nTabIndex);
}

void CTRTFOutput::TextWriteln()
{
  if (!Writable()) return;
  WriteLine("");
  WriteLine("\\par");
  v_haveText = false;
  v_afterTable = false;
}

void CTRTFOutput::WriteAlignedParagraph(std::string_view szAlign, const std::string& szText, FontStyles extraStyles, DocColor color)
{
  if (!Writable()) return;
  WriteRaw(szAlign);
  TextStyle(szText, extraStyles, color, 0);
  // Paragraph alignment lasts until reset, so an aligned paragraph ends with \ql to keep the
  // following paragraphs left-aligned.
  WriteLine(szAlign.empty() ? "\\par" : "\\par \\ql");
  v_haveText = false;
}

void CTRTFOutput::TextLeft(const std::string& szText, FontStyles extraStyles, DocColor color) { WriteAlignedParagraph("", szText, extraStyles, color); }
void CTRTFOutput::TextCenter(const std::string& szText, FontStyles extraStyles, DocColor color) { WriteAlignedParagraph("\\qc ", szText, extraStyles, color); }
void CTRTFOutput::TextRight(const std::string& szText, FontStyles extraStyles, DocColor color) { WriteAlignedParagraph("\\qr ", szText, extraStyles, color); }

void CTRTFOutput::NewSection()
{
  // The first section is the document's own: its setup is written with the document's start.
  if (!v_initialized) {
    Writable();
    return;
  }
  if (!Writable()) return;
  // A section break ends its paragraph itself: an empty paragraph just before it (after a table) would
  // be a page of its own in some readers.
  static constexpr std::string_view kEmptyParagraph = "\r\n\\par\r\n";
  // The 8-character tail loses its last 6, keeping the first CRLF: "\pard\r\n\par\r\n" becomes
  // "\pard\r\n".
  if (v_out.ends_with(kEmptyParagraph)) v_out.resize(v_out.size() - kEmptyParagraph.size() + 2);
  WriteLine("");
  const CTPageGeometry& page = PageGeometry();
  // \sectd resets section formatting, so the page size, margins and orientation are restated for
  // each section.
  std::string line = "\\sect\\sectd\\sbkpage";
  const std::pair<const char*, int> values[] = {{"\\pgwsxn", page.paperW},   {"\\pghsxn", page.paperH},
                                                {"\\marglsxn", page.marginL}, {"\\margrsxn", page.marginR},
                                                {"\\margtsxn", page.marginT}, {"\\margbsxn", page.marginB}};
  for (const auto& [word, value] : values)
    if (value != 0) line += word + std::to_string(value);
  if (page.paperH < page.paperW) line += "\\lndscpsxn";
  WriteLine(line);
  if (v_decorations && v_decorations->v_mustPrintDecorations) {
    WriteHeaderFooter(true);
    WriteHeaderFooter(false);
  }
  v_haveText = false;
  v_afterTable = false;
}

void CTRTFOutput::NewPage()
{
  if (!Writable()) return;
  // Readers ignore a page break that directly follows a table row.
  if (v_afterTable) WriteLine("\\par");
  WriteLine("");
  WriteLine("\\page");
  v_haveText = false;
  v_afterTable = false;
}

void CTRTFOutput::TextHeading(DocFontRole role, const std::string& szText, bool bIndexEntry)
{
  if (!Writable()) return;
  // A heading is numbered only when it is an index entry and its role has an outline level of 0 or
  // more.
  const bool numbered = bIndexEntry && OutlineLevel(role) >= 0;
  if (v_haveText) WriteLine("\\par");
  if (numbered) {
    // The \listtext group carries the number as plain text for readers without list support;
    // v_headingNumbers.Next advances the count for that level.
    BeginGroup("\\listtext\\pard\\plain\\s" + std::to_string(int(role)));
    WriteLine("");
    WriteFontProps(Font(role));
    WriteLine("");
    WriteRaw("\\hich\\af1\\dbch\\af0\\loch\\f1 ");
    WriteText(v_headingNumbers.Next(OutlineLevel(role)));
    WriteLine("\\tab");
    EndGroup();
    WriteLine("");
  }
  WriteLine("\\pard\\plain");
  BeginGroup("");
  WriteLine("");
  WriteStyleProps(role, numbered);
  WriteText(szText);
  WriteLine("\\par");
  EndGroup();
  WriteLine("");
  v_haveText = false;
  v_afterTable = false;
}

void CTRTFOutput::PutDocTable(CTDocTable& table)
{
  if (!Writable()) return;
  if (v_haveText) TextWriteln();
  EnsureMeasured(table, TextMeasure());
  // Column edges in twips; a table wider than the page is narrowed to fit.
  const int usable = PageGeometry().paperW ? PageGeometry().UsableWidth() : PixelsToTwips(table.GetTotalPixelWidth());
  std::vector<int> rightEdges;
  int edgePixels = 0;
  // Widths come back in pixels and are summed into cumulative right edges: widths of 100 and 50
  // pixels give edges at the twips of 100 and 150 pixels.
  for (int width : table.FittedColumnWidths(usable / kTwipsPerLogicalPixel)) {
    edgePixels += width;
    rightEdges.push_back(PixelsToTwips(edgePixels));
  }
  for (int r = 0; r < table.NbRows(); ++r) WriteTableRow(table, r, rightEdges);
  v_afterTable = true;
}

void CTRTFOutput::WriteTableRow(const CTDocTable& table, int nRow, const std::vector<int>& rightEdges)
{
  WriteRaw("\\trowd \\trgaph20\\trrh" + std::to_string(PixelsToTwips(table.GetRowHeight(nRow)) - 50) + " ");
  WriteRaw("\\trpaddft3\\trpaddt40\\trpaddfb3\\trpaddb10\\trpaddfl3\\trpaddl20\\trpaddfr3\\trpaddr20 ");
  // \trhdr makes the title row repeat at the top of each page the table spans.
  if (table.IsTitleRow(nRow)) WriteRaw("\\trhdr");
  WriteLine("");
  // The column index steps by each cell's span, and a spanned cell ends at its last column's edge:
  // column 1 spanning 2 ends at rightEdges[2]. All cell definitions precede the contents.
  for (int c = 0; c < table.NbColumns(); c += table.GetColumnSpan(c, nRow)) {
    WriteRaw(VerAlignWord(table.GetVerAlign(c, nRow)));
    DocColor color = 0;
    // Arguments are evaluated before the lambda runs, and color is captured by reference, so each
    // border takes the colour its Has…BorderColor call left in color.
    const auto border = [&](bool drawn, const char* word) {
      if (drawn) WriteRaw(std::string(word) + "\\brdrs\\brdrw10\\brdrcf" + std::to_string(ColorNumber(color)) + " ");
    };
    border(table.HasTopBorderColor(c, nRow, color), "\\clbrdrt");
    border(table.HasBottomBorderColor(c, nRow, color), "\\clbrdrb");
    border(table.HasLeftBorderColor(c, nRow, color), "\\clbrdrl");
    border(table.HasRightBorderColor(c, nRow, color), "\\clbrdrr");
    const DocColor bg = ResolveColor(table.GetBgColor(c, nRow));
    // White maps to pattern 0; a colour absent from the table, which cannot grow after the header,
    // falls back to shading with pattern 0.
    if (bg == kWhite) WriteRaw("\\clcbpat0");
    else if (ColorNumber(bg)) WriteRaw("\\clcbpat" + std::to_string(ColorNumber(bg)));
    else WriteRaw("\\clshdng1000\\clcbpat0");
    WriteRaw(" \\cltxlrtb ");
    if (table.GetHorAlign(c, nRow) == HorAlign::Right) WriteRaw("\\clpadfr3\\clpadr40");
    WriteLine("\\cellx" + std::to_string(rightEdges[std::size_t(c + table.GetColumnSpan(c, nRow) - 1)]));
  }
  for (int c = 0; c < table.NbColumns(); c += table.GetColumnSpan(c, nRow)) WriteCellContents(table, c, nRow);
  WriteLine("\\row \\pard");
}

void CTRTFOutput::WriteCellContents(const CTDocTable& table, int nColumn, int nRow)
{
  const CTDocTableCell& cell = *table.Cell(nColumn, nRow);
  WriteRaw("\\pard \\intbl ");
  WriteRaw(AlignWord(table.GetHorAlign(nColumn, nRow)));
  // A graphic above the text asks for a paragraph break after it only when text follows.
  if (cell.graphic && cell.graphicAboveText)
    WritePicture(cell.graphicScale, *cell.graphic, HorAlign::Left, cell.HasText(), PixelsToTwips(table.GetCellWidth(nColumn, nRow)));
  const CTDocFont font = table.CellFont(nColumn, nRow);
  for (std::size_t i = 0; i < cell.lines.size(); ++i) {
    if (i) TextWriteln();
    const CTDocTableLine& line = cell.lines[i];
    CTDocFont lineFont = font;
    // A line's own style set replaces the cell font's styles rather than adding to them; a missing
    // one keeps the cell's.
    lineFont.styles = line.attributes.fontStyles.value_or(font.styles);
    lineFont.color = line.attributes.fontColor.value_or(font.color);
    WriteRun(lineFont, line.text, 0);
  }
  if (cell.graphic && !cell.graphicAboveText)
    WritePicture(cell.graphicScale, *cell.graphic, HorAlign::Left, false, PixelsToTwips(table.GetCellWidth(nColumn, nRow)));
  v_haveText = false;
  WriteLine(" \\cell");
}

void CTRTFOutput::PutGraphic(double dScale, const CTDocPicture& picture, HorAlign align, bool bAddNewLine)
{
  if (!Writable()) return;
  WritePicture(dScale, picture, align, bAddNewLine, PageGeometry().UsableWidth());
}

void CTRTFOutput::WritePicture(double dScale, const CTDocPicture& picture, HorAlign align, bool bAddNewLine, int nMaxWidthTwips)
{
  // A picture with no size, or a scale of zero or less, writes nothing.
  if (picture.LogicalWidth() <= 0 || picture.LogicalHeight() <= 0 || dScale <= 0) return;
  double widthTwips = dScale * picture.LogicalWidth() * kTwipsPerLogicalPixel;
  double heightTwips = dScale * picture.LogicalHeight() * kTwipsPerLogicalPixel;
  // A picture wider than the limit is shrunk keeping its aspect: 2000 by 1000 twips with a limit
  // of 1000 becomes 1000 by 500. A limit of 0 or less means none.
  if (nMaxWidthTwips > 0 && widthTwips > nMaxWidthTwips) {
    heightTwips *= nMaxWidthTwips / widthTwips;
    widthTwips = nMaxWidthTwips;
  }
  // The bytes are taken when the document is finished, so that the
  // pictures are encoded while the rest is written.
  CTPendingPicture pending;
  pending.at = v_out.size();
  // StartPng gets the print scale now; the PNG bytes are produced only when PictureGroup calls
  // pending.png().
  pending.png = picture.StartPng(PrintScale(picture, widthTwips));
  pending.prefix = align == HorAlign::Left ? "" : AlignWord(align);
  pending.goal = "\\picwgoal" + std::to_string(std::lround(widthTwips)) + "\\pichgoal" + std::to_string(std::lround(heightTwips)) + "\r\n";
  pending.suffix = "}}\r\n";
  if (bAddNewLine) pending.suffix += "\\par" + std::string(align == HorAlign::Left ? "" : " \\ql") + "\r\n";
  v_pictures.push_back(std::move(pending));
}

std::string CTRTFOutput::PictureGroup(const CTPendingPicture& pending)
{
  const std::string png = pending.png();
  // Pixel dimensions come from the PNG header, while the goal sizes give the printed size.
  int pixelW = 0, pixelH = 0;
  if (!PngSize(png, pixelW, pixelH)) return {}; // a picture that cannot be rendered writes nothing
  return pending.prefix + "{\\*\\shppict {\\pict \\pngblip\\picscalex100\\picscaley100\\picw" + std::to_string(pixelW) + "\\pich" +
         std::to_string(pixelH) + pending.goal + HexLines(png) + pending.suffix;
}

std::string CTRTFOutput::WithPictures()
{
  std::string out;
  out.reserve(2 * v_out.size());
  std::size_t done = 0;
  for (const CTPendingPicture& pending : v_pictures) {
    // Offsets grow in the order pictures were recorded, so each splice copies the text from the
    // previous offset up to the next.
    out.append(v_out, done, pending.at - done);
    out += PictureGroup(pending);
    done = pending.at;
  }
  out.append(v_out, done);
  v_pictures.clear();
  return out;
}

void CTRTFOutput::PutGraphicFromFile(double dScale, const std::string& szFileName, int nImageType, int nImageW, int nImageH)
{
  if (!Writable()) return;
  WritePictureFile(dScale, CTPictureFile{szFileName, nImageType, nImageW, nImageH}, true, PageGeometry().UsableWidth());
}

bool CTRTFOutput::WritePictureFile(double dScale, const CTPictureFile& file, bool bAddNewLine, int nMaxWidthTwips)
{
  // Only EMF, JPEG and PNG can go in as they are; any other type returns false so a caller can
  // fall back.
  const char* blip = file.nImageType == CTPictureFile::kEmf    ? "\\emfblip"
                     : file.nImageType == CTPictureFile::kJpeg ? "\\jpegblip"
                     : file.nImageType == CTPictureFile::kPng  ? "\\pngblip"
                                                               : nullptr;
  if (!blip || file.nWidth <= 0 || file.nHeight <= 0 || dScale <= 0) return false;
  // Unlike rendered pictures, the file's bytes are read and written at once.
  std::ifstream in(file.szFileName, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return false;
  double widthTwips = dScale * file.nWidth * kTwipsPerLogicalPixel;
  double heightTwips = dScale * file.nHeight * kTwipsPerLogicalPixel;
  if (nMaxWidthTwips > 0 && widthTwips > nMaxWidthTwips) {
    heightTwips *= nMaxWidthTwips / widthTwips;
    widthTwips = nMaxWidthTwips;
  }
  // \picw and \pich take the logical size given in the CTPictureFile, not one read from the file.
  std::string group = std::string("{\\*\\shppict {\\pict ") + blip + "\\picscalex100\\picscaley100\\picw" + std::to_string(file.nWidth) +
                      "\\pich" + std::to_string(file.nHeight) + "\\picwgoal" + std::to_string(std::lround(widthTwips)) + "\\pichgoal" +
                      std::to_string(std::lround(heightTwips)) + "\r\n";
  group += HexLines(bytes);
  group += "}}\r\n";
  if (bAddNewLine) group += "\\par\r\n";
  WriteRaw(group);
  return true;
}

void CTRTFOutput::WriteHeaderFooter(bool bTop)
{
  const CTDecorationDefinition& def = *v_decorations;
  const std::vector<CTPageZone>& zones = bTop ? def.TopZones() : def.BottomZones();
  const bool printLine = bTop ? def.PrintsHeaderLine() : def.PrintsFooterLine();
  // Nothing is written for a side with no zones and no line to print.
  if (zones.empty() && !printLine) return;
  const int usable = PageGeometry().UsableWidth();
  BeginGroup(bTop ? "\\header" : "\\footer", true);
  WriteLine(std::string(" \\pard\\plain \\") + (bTop ? "s15" : "s16") + "\\nowidctlpar\\widctlpar \\fs" + std::to_string(HalfPoints()) + "\\cgrid");
  // The footer line comes above the zone table and the header line below it, so each line sits
  // between the zones and the page body.
  if (!bTop && printLine) {
    // The footer line is at two thirds of the normal size: 20 half points give \fs13.
    BeginGroup("\\fs" + std::to_string(std::lround(0.66 * HalfPoints())) + " ");
    WriteText(def.v_footerLine);
    WriteRaw(" \\par\\par");
    EndGroup();
    WriteLine("");
  }
  if (!zones.empty()) WriteZoneTable(zones, bTop, usable);
  if (bTop && printLine) {
    // The header line is at 0.8 of the normal size: 20 half points give \fs16.
    BeginGroup("\\fs" + std::to_string(std::lround(0.8 * HalfPoints())) + " \\par\\par ");
    WriteText(def.v_headerLine);
    EndGroup();
    WriteLine("");
  }
  EndGroup();
  WriteLine("");
}

void CTRTFOutput::WriteZoneTable(const std::vector<CTPageZone>& zones, bool bTop, int nUsableWidth)
{
  const CTZonePlaces places = PlaceZones(zones);
  // Empty places stay as empty cells, so the table always has three columns.
  const CTPageZone* cells[3] = {places.left, places.centre, places.right};
  WriteLine("\\trowd \\trgaph20\\trrh200");
  for (int i = 0; i < 3; ++i) {
    const bool pageNr = cells[i] && std::holds_alternative<CTPageNrZone>(*cells[i]);
    // A page number keeps to the page edge: top in a header, bottom in a footer; other zones are
    // centred vertically.
    WriteRaw(pageNr ? (bTop ? "\\clvertalt " : "\\clvertalb ") : "\\clvertalc ");
    WriteRaw("\\clcbpat0 \\cltxlrtb ");
    // Three equal columns: a usable width of 9000 twips gives edges at 3000, 6000 and 9000.
    WriteLine("\\cellx" + std::to_string(nUsableWidth * (i + 1) / 3));
  }
  static constexpr const char* kAlign[3] = {"\\ql ", "\\qc ", "\\qr "};
  for (int i = 0; i < 3; ++i) {
    WriteRaw(std::string("\\pard \\intbl ") + kAlign[i]);
    if (cells[i]) WriteZone(*cells[i], nUsableWidth / 3);
    WriteLine(" \\cell");
  }
  WriteLine("\\row \\pard");
}

void CTRTFOutput::WriteZone(const CTPageZone& zone, int nMaxWidthTwips)
{
  auto textGroup = [this](const std::string& szText) {
    BeginGroup("\\cs17 ");
    WriteText(szText);
    EndGroup();
  };
  if (const auto* pageNr = std::get_if<CTPageNrZone>(&zone)) {
    // The number takes the place of "$1" in the caption.
    const CTPageNrCaption caption = SplitPageNrCaption(pageNr->caption);
    textGroup(caption.before);
    // A PAGE field whose stored result "1" a reader replaces with the actual page number.
    WriteLine("{\\field{\\*\\fldinst {\\cs17 PAGE }}");
    WriteRaw("{\\fldrslt {\\cs17\\lang1024 1}}}");
    if (!caption.after.empty()) textGroup(caption.after);
    WriteLine("");
  } else if (const auto* text = std::get_if<CTTextZone>(&zone)) {
    for (std::size_t i = 0; i < text->lines.size(); ++i) {
      // Zone lines are separated, not ended, by paragraph marks.
      if (i) WriteLine("{\\par}");
      textGroup(text->lines[i]);
    }
  } else if (const auto* picture = std::get_if<CTPictureZone>(&zone)) {
    // A picture file goes in as it is; a picture of another kind as the writer renders it.
    if (picture->file && WritePictureFile(kZonePictureScale, *picture->file, false, nMaxWidthTwips)) return;
    // Reached when there is no file or it could not be written.
    if (picture->picture) WritePicture(kZonePictureScale, *picture->picture, HorAlign::Left, false, nMaxWidthTwips);
  }
}

} // namespace aw::docs
