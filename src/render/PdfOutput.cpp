/*
 * Renders a document to PDF with Qt: a QPainter draws onto a QPdfWriter that writes into an
 * in-memory byte buffer, at a resolution of kTwipsPerInch, so layout coordinates are twips. Output
 * starts on the first call that reaches Started(), which opens the buffer, applies the page
 * geometry and starts the first page. Each page start draws the header and footer decorations and
 * narrows the body area so text stays clear of them. Paragraph text gathers as runs, then is cut
 * into pieces and lines and drawn. Headings wait and are placed with whatever follows them.
 * Finish() ends the painter and returns the bytes with a /Lang entry added.
 */
#include "render/PdfOutput.h"

#include "i18n/LangSupport.h"
#include "render/PdfPaintedPicture.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace aw::render {
namespace {

using namespace aw::docs;

// A4 paper size in twips, used when the page geometry gives no positive paper size.
constexpr int kA4WidthTwips = 11906, kA4HeightTwips = 16838;
// Margins used in place of any page margin that is zero.
constexpr int kDefaultSideMargin = 1797, kDefaultTopBottomMargin = 1440;
constexpr double kHeaderDistance = 720, kFooterDistance = 720; // from the paper's edge
// Space between a table cell's edges and its content, in twips.
constexpr double kCellPadX = 60, kCellPadTop = 40, kCellPadBottom = 10;
constexpr double kBorderWidth = 10;
constexpr double kHeadingSpaceBefore = 240, kHeadingSpaceAfter = 60;
constexpr double kDecorationGap = 120; // between the header or footer and the body

// Resolves the document colour first, then builds an opaque QColor from its red, green and blue
// parts.
QColor PrintColor(DocColor color)
{
  const DocColor c = ResolveColor(color);
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// Each style bit of the document font maps to one QFont flag. The point size is passed separately
// so callers can use a size other than font.sizePt.
QFont MakeQFont(const CTDocFont& font, double dPointSize)
{
  QFont f(QString::fromStdString(font.name));
  f.setPointSizeF(dPointSize);
  f.setBold(font.styles & kBold);
  f.setItalic(font.styles & kItalic);
  f.setUnderline(font.styles & kUnderline);
  f.setStrikeOut(font.styles & kStrikeOut);
  // No ligatures: text copied or searched in the PDF reads as written.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

// One piece of a run: a word with the blanks that follow it.
struct Piece
{
  QString text;
  QFont font;
  QColor color;
  // width is the advance of the whole text, trailing blanks included. trailing is the advance of
  // those blanks alone, so that line fitting can ignore them at a line's end. breakAfter forces
  // the next piece onto a new line.
  double width = 0, trailing = 0;
  bool breakAfter = false;
};

struct Line
{
  std::vector<Piece> pieces;
  // height is the largest line spacing of the line's fonts, and ascent the largest ascent, used as
  // the baseline offset from the line's top.
  double width = 0, height = 0, ascent = 0;
};

double PieceWidth(const QFontMetricsF& metrics, const QString& text) { return metrics.horizontalAdvance(text); }

// Qt states no document language: the catalogue gets its /Lang entry, and
// the cross-reference table the moved offsets of the objects behind it.
// A file laid out otherwise is left as it is.
std::string WithLanguage(std::string pdf, const std::string& szTag)
{
  static constexpr std::string_view kCatalog = "/Type /Catalog";
  const std::size_t catalog = pdf.find(kCatalog);
  const std::size_t table = pdf.rfind("\nxref\n");
  const std::size_t start = pdf.rfind("startxref\n");
  if (szTag.empty() || catalog == std::string::npos || table == std::string::npos || start == std::string::npos || table < catalog)
    return pdf;
  const std::string entry = "\n/Lang (" + szTag + ")";
  const std::size_t at = catalog + kCatalog.size();
  // Reads one zero-padded offset and raises it only if it lies past the insertion point. The
  // result is padded back to the same width, and an offset that would need more digits is left as
  // it was.
  const auto shifted = [&](std::size_t pos, std::size_t digits) {
    const std::size_t offset = std::stoul(pdf.substr(pos, digits));
    if (offset <= at) return;
    std::string moved = std::to_string(offset + entry.size());
    if (moved.size() > digits) return;
    pdf.replace(pos, digits, std::string(digits - moved.size(), '0') + moved);
  };
  // Entries are "oooooooooo ggggg n" lines; subsection headers have two numbers.
  for (std::size_t line = table + 6; line < start;) {
    const std::size_t end = pdf.find('\n', line);
    if (end == std::string::npos) return pdf;
    if (end - line >= 18 && pdf[line + 10] == ' ' && pdf[line + 16] == ' ' && pdf[line + 17] == 'n') shifted(line, 10);
    line = end + 1;
  }
  // start + 10 skips "startxref\n". The number after it is the xref table's offset, which lies
  // past the catalogue, so it always moves.
  const std::size_t number = start + 10;
  const std::size_t digits = pdf.find_first_not_of("0123456789", number) - number;
  pdf.replace(number, digits, std::to_string(std::stoul(pdf.substr(number, digits)) + entry.size()));
  // The insertion comes last so that every position found above still points into the unshifted
  // text.
  pdf.insert(at, entry);
  return pdf;
}

} // namespace

// Measures at 96 pixels per inch: setPixelSize overrides the point size, so 12 pt becomes 16 px.
// The width is rounded up to a whole pixel.
int CTQtTextMeasure::TextWidth(std::string_view szUtf8, const CTDocFont& font) const
{
  QFont f = MakeQFont(font, font.sizePt);
  f.setPixelSize(int(std::lround(font.sizePt * 96.0 / 72.0)));
  return int(std::ceil(QFontMetricsF(f).horizontalAdvance(QString::fromUtf8(szUtf8.data(), qsizetype(szUtf8.size())))));
}

// Same 96-per-inch pixel size as TextWidth, with the line height rounded up.
int CTQtTextMeasure::LineHeight(const CTDocFont& font) const
{
  QFont f = MakeQFont(font, font.sizePt);
  f.setPixelSize(int(std::lround(font.sizePt * 96.0 / 72.0)));
  return int(std::ceil(QFontMetricsF(f).height()));
}

// The body font takes the application font's family, or Tahoma when the language needs a Unicode
// font. Its size comes from the application point size, or from the pixel size converted at
// kLogicalPixelsPerInch, rounded and at least 1. When neither size is positive, the size is kept.
// Headings and titles change family only in the Unicode case.
void UseDocumentFonts(CTDocOutput& out, std::uint32_t nLanguageId)
{
  EnsureGuiApplication();
  const bool unicode = i18n::CTLangSupport::UseUnicodeFont(nLanguageId);
  const QFont app = QGuiApplication::font();
  const double points = app.pointSizeF() > 0 ? app.pointSizeF() : app.pixelSize() * 72.0 / kLogicalPixelsPerInch;
  CTDocFont body = out.Font(DocFontRole::Normal);
  body.name = unicode ? "Tahoma" : app.family().toStdString();
  if (points > 0) body.sizePt = std::max(1, int(std::lround(points)));
  out.SetFont(DocFontRole::Normal, body);
  if (!unicode) return;
  for (DocFontRole role : {DocFontRole::Heading0, DocFontRole::Heading1, DocFontRole::Heading2, DocFontRole::Heading3,
                           DocFontRole::Heading4, DocFontRole::Title, DocFontRole::SubTitle}) {
    CTDocFont font = out.Font(role);
    font.name = "Tahoma";
    out.SetFont(role, font);
  }
}

// Creates one QGuiApplication when none exists, using the offscreen platform unless
// QT_QPA_PLATFORM is already set. argc and argv are static because Qt requires them to stay valid
// while the application object lives.
void EnsureGuiApplication()
{
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "airwright";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// The buffer writes into v_bytes. One static measurer serves every instance.
CTPdfOutput::CTPdfOutput() : v_buffer(&v_bytes)
{
  static const CTQtTextMeasure measure;
  SetTextMeasure(measure);
}

CTPdfOutput::~CTPdfOutput()
{
  // Ends a painter left active when Finish() was never called.
  if (v_painter && v_painter->isActive()) v_painter->end();
}

QFont CTPdfOutput::ToQFont(const CTDocFont& font) const { return MakeQFont(font, font.sizePt); }

CTPdfOutput::Run CTPdfOutput::MakeRun(const std::string& szText, const CTDocFont& font) const
{
  return Run{QString::fromStdString(szText), ToQFont(font), PrintColor(font.color)};
}

// Returns false for good after Finish() or after any setup failure. The first successful call
// opens the buffer, creates the writer and painter, and starts page one; later calls only report
// that output is live.
bool CTPdfOutput::Started()
{
  if (v_finished || v_failed) return false;
  if (v_painter) return true;
  EnsureGuiApplication();
  if (!v_buffer.open(QIODevice::WriteOnly)) {
    v_failed = true;
    return false;
  }
  v_writer = std::make_unique<QPdfWriter>(&v_buffer);
  // One device unit per twip, so every coordinate below is in twips.
  v_writer->setResolution(kTwipsPerInch);
  v_writer->setCreator("Airwright");
  ApplyGeometry();
  v_painter = std::make_unique<QPainter>();
  if (!v_painter->begin(v_writer.get())) {
    v_failed = true;
    return false;
  }
  StartPage();
  return true;
}

// Paper sizes are twips, and dividing by 20 gives points, so A4 becomes 595.3 by 841.9 pt. The
// page size is always given upright, with the orientation set separately. The writer's margins are
// zero: the body area lives in v_margins and v_area.
void CTPdfOutput::ApplyGeometry()
{
  CTPageGeometry page = PageGeometry();
  if (page.paperW <= 0 || page.paperH <= 0) {
    page.paperW = kA4WidthTwips;
    page.paperH = kA4HeightTwips;
  }
  const auto margin = [](int nValue, int nDefault) { return double(nValue ? nValue : nDefault); };
  v_margins = Area{margin(page.marginL, kDefaultSideMargin), margin(page.marginT, kDefaultTopBottomMargin),
                   page.paperW - margin(page.marginR, kDefaultSideMargin), page.paperH - margin(page.marginB, kDefaultTopBottomMargin)};
  v_area = v_margins;
  const bool landscape = page.paperW > page.paperH;
  const QSizeF portrait(std::min(page.paperW, page.paperH) / 20.0, std::max(page.paperW, page.paperH) / 20.0);
  v_writer->setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
  v_paperH = page.paperH;
}

// A header bottom of 0 means no header, and a footer top equal to the paper height means no
// footer. Example: a header ending at 1500 gives a top of max(1440, 1500 + 120) = 1620.
void CTPdfOutput::StartPage()
{
  if (v_page > 0) v_writer->newPage();
  ++v_page;
  // The body keeps clear of the header and the footer, however tall they are.
  const Band band = DrawDecorations();
  v_area.top = std::max(v_margins.top, band.headerBottom > 0 ? band.headerBottom + kDecorationGap : 0.0);
  v_area.bottom = std::min(v_margins.bottom, band.footerTop < v_paperH ? band.footerTop - kDecorationGap : v_paperH);
  v_y = v_area.top;
}

// Breaks only when something is already on the page, so a block taller than the whole body starts
// at a page's top instead of forcing page after page.
void CTPdfOutput::EnsureSpace(double dHeight)
{
  if (v_y + dHeight > v_area.bottom && v_y > v_area.top) StartPage();
}

// Breaks runs into lines of at most dWidth twips at blanks and line ends; a
// word wider than the line stands on a line of its own.
static std::vector<Line> BreakLines(const std::vector<Piece>& pieces, double dWidth, QPaintDevice* device, const QFont& emptyFont)
{
  std::vector<Line> lines(1);
  for (const Piece& piece : pieces) {
    Line& line = lines.back();
    if (!line.pieces.empty() && line.width + piece.width - piece.trailing > dWidth) lines.emplace_back();
    Line& target = lines.back();
    target.pieces.push_back(piece);
    target.width += piece.width;
    if (piece.breakAfter) lines.emplace_back();
  }
  for (Line& line : lines) {
    const QFontMetricsF empty(emptyFont, device);
    line.height = empty.lineSpacing();
    line.ascent = empty.ascent();
    for (const Piece& piece : line.pieces) {
      const QFontMetricsF metrics(piece.font, device);
      line.height = std::max(line.height, metrics.lineSpacing());
      line.ascent = std::max(line.ascent, metrics.ascent());
    }
    if (!line.pieces.empty()) line.width -= line.pieces.back().trailing;
  }
  return lines;
}

// Only appends a run to the pending paragraph. Each tab level adds four leading spaces, and a
// negative index counts as 0.
void CTPdfOutput::TextStyle(const std::string& szText, FontStyles extraStyles, DocColor color, int nTabIndex)
{
  if (!Started()) return;
  CTDocFont font = Font(DocFontRole::Normal);
  font.styles |= extraStyles;
  font.color = color;
  v_paragraph.push_back(MakeRun(std::string(std::size_t(std::max(nTabIndex, 0)) * 4, ' ') + szText, font));
}

// An empty pending paragraph still lays out one empty line, which yields a blank line.
void CTPdfOutput::TextWriteln()
{
  if (Started()) FlushParagraph(HorAlign::Left);
}

void CTPdfOutput::TextLeft(const std::string& szText, FontStyles extraStyles, DocColor color)
{
  TextStyle(szText, extraStyles, color, 0);
  if (Started()) FlushParagraph(HorAlign::Left);
}

void CTPdfOutput::TextCenter(const std::string& szText, FontStyles extraStyles, DocColor color)
{
  TextStyle(szText, extraStyles, color, 0);
  if (Started()) FlushParagraph(HorAlign::Center);
}

void CTPdfOutput::TextRight(const std::string& szText, FontStyles extraStyles, DocColor color)
{
  TextStyle(szText, extraStyles, color, 0);
  if (Started()) FlushParagraph(HorAlign::Right);
}

// The first call only starts output with the current geometry. Later calls flush pending text and
// headings, reapply the geometry, then open a new page.
void CTPdfOutput::NewSection()
{
  // The first section is the document's own: it starts with the geometry in effect.
  const bool bFirst = !v_painter;
  if (!Started() || bFirst) return;
  if (!v_paragraph.empty()) FlushParagraph(HorAlign::Left);
  PlaceHeadings(0);
  ApplyGeometry();
  StartPage();
}

void CTPdfOutput::NewPage()
{
  if (!Started()) return;
  if (!v_paragraph.empty()) FlushParagraph(HorAlign::Left);
  PlaceHeadings(0);
  StartPage();
}

namespace {

// Splits text into words, each carrying the blanks after it; leading blanks stay at the front of
// the first piece. '\r' is dropped, and '\n' ends the current piece with breakAfter set, even when
// it is empty. Example: "ab  cd\nx" gives "ab  ", "cd" with a break, then "x".
std::vector<Piece> PiecesOf(const QString& text, const QFont& font, const QColor& color, QPaintDevice* device)
{
  const QFontMetricsF metrics(font, device);
  std::vector<Piece> pieces;
  QString word;
  auto flush = [&](bool bBreak) {
    if (word.isEmpty() && !bBreak) return;
    qsizetype blanks = 0;
    while (blanks < word.size() && word[word.size() - 1 - blanks] == QLatin1Char(' ')) ++blanks;
    pieces.push_back(Piece{word, font, color, PieceWidth(metrics, word), PieceWidth(metrics, word.right(blanks)), bBreak});
    word.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch == QLatin1Char('\r')) continue;
    if (ch == QLatin1Char('\n')) {
      flush(true);
      continue;
    }
    if (ch != QLatin1Char(' ') && !word.isEmpty() && word.back() == QLatin1Char(' ')) flush(false);
    word += ch;
  }
  flush(false);
  return pieces;
}

} // namespace

// A negative dTop means flowing text at v_y with page breaks, and the return is then the end
// position. Otherwise the text sits at dTop and the return is its height. With bDraw false, lines
// are only measured.
double CTPdfOutput::LayoutRuns(const std::vector<Run>& runs, double dWidth, HorAlign align, double dLeft, double dTop, bool bDraw)
{
  std::vector<Piece> pieces;
  for (const Run& run : runs) {
    std::vector<Piece> more = PiecesOf(run.text, run.font, run.color, v_writer.get());
    pieces.insert(pieces.end(), more.begin(), more.end());
  }
  // Empty lines take the height of the first run's font, or of the normal font when there are no
  // runs.
  const QFont emptyFont = runs.empty() ? ToQFont(Font(DocFontRole::Normal)) : runs.front().font;
  const std::vector<Line> lines = BreakLines(pieces, dWidth, v_writer.get(), emptyFont);
  double y = dTop;
  for (const Line& line : lines) {
    if (bDraw && dTop < 0) {
      // Flowing text: each line finds room on the page.
      EnsureSpace(line.height);
      y = v_y;
    }
    if (bDraw) {
      double x = dLeft;
      if (align == HorAlign::Right) x += dWidth - line.width;
      if (align == HorAlign::Center) x += (dWidth - line.width) / 2;
      for (const Piece& piece : line.pieces) {
        v_painter->setFont(piece.font);
        v_painter->setPen(piece.color);
        v_painter->drawText(QPointF(x, y + line.ascent), piece.text);
        x += piece.width;
      }
    }
    y += line.height;
    if (bDraw && dTop < 0) v_y = y;
  }
  return y - (dTop < 0 ? 0 : dTop);
}

void CTPdfOutput::FlushParagraph(HorAlign align)
{
  // Pending headings are kept together with one normal line of the paragraph that follows them.
  PlaceHeadings(QFontMetricsF(ToQFont(Font(DocFontRole::Normal)), v_writer.get()).lineSpacing());
  LayoutRuns(v_paragraph, v_area.right - v_area.left, align, v_area.left, -1, true);
  v_paragraph.clear();
}

void CTPdfOutput::TextHeading(DocFontRole role, const std::string& szText, bool bIndexEntry)
{
  if (!Started()) return;
  if (!v_paragraph.empty()) FlushParagraph(HorAlign::Left);
  const int level = OutlineLevel(role);
  // Only index entries at a non-negative outline level get a number, which advances the shared
  // heading counters.
  const std::string number = bIndexEntry && level >= 0 ? v_headingNumbers.Next(level) + " " : std::string();
  // Drawn with what follows it, so that it never ends a page alone.
  v_headings.push_back(MakeRun(number + szText, Font(role)));
}

// Reserves room for all pending headings plus dNextHeight in one step, so headings move to a new
// page together with the next item. The space before a heading is skipped at a page's top.
void CTPdfOutput::PlaceHeadings(double dNextHeight)
{
  if (v_headings.empty()) return;
  double height = dNextHeight;
  for (const Run& heading : v_headings)
    height += kHeadingSpaceBefore + QFontMetricsF(heading.font, v_writer.get()).lineSpacing() + kHeadingSpaceAfter;
  EnsureSpace(height);
  for (const Run& heading : v_headings) {
    if (v_y > v_area.top) v_y += kHeadingSpaceBefore;
    LayoutRuns({heading}, v_area.right - v_area.left, HorAlign::Left, v_area.left, -1, true);
    v_y += kHeadingSpaceAfter;
  }
  v_headings.clear();
}

void CTPdfOutput::PutGraphic(double dScale, const CTDocPicture& picture, HorAlign align, bool)
{
  if (picture.LogicalWidth() <= 0 || picture.LogicalHeight() <= 0 || dScale <= 0 || !Started()) return;
  if (!v_paragraph.empty()) FlushParagraph(HorAlign::Left);
  const double usable = v_area.right - v_area.left;
  double width = dScale * picture.LogicalWidth() * kTwipsPerLogicalPixel;
  double height = dScale * picture.LogicalHeight() * kTwipsPerLogicalPixel;
  // A picture larger than the body is scaled down to fit it.
  const double fit = std::min({1.0, usable / width, (v_area.bottom - v_area.top) / height});
  width *= fit;
  height *= fit;
  PlaceHeadings(height);
  EnsureSpace(height);
  double x = v_area.left;
  if (align == HorAlign::Right) x = v_area.right - width;
  if (align == HorAlign::Center) x = v_area.left + (usable - width) / 2;
  DrawPicture(picture, QRectF(x, v_y, width, height));
  v_y += height;
}

// save and restore keep the translation, scale and clip from reaching later drawing.
void CTPdfOutput::DrawPicture(const CTDocPicture& picture, const QRectF& rect)
{
  v_painter->save();
  if (const auto* painted = dynamic_cast<const CTPaintedPicture*>(&picture)) {
    v_painter->translate(rect.topLeft());
    // After this scaling, the picture paints in its own logical units and fills rect exactly,
    // clipped to its logical bounds.
    v_painter->scale(rect.width() / picture.LogicalWidth(), rect.height() / picture.LogicalHeight());
    v_painter->setClipRect(QRectF(0, 0, picture.LogicalWidth(), picture.LogicalHeight()));
    painted->paint(*v_painter);
  } else {
    // Other pictures come as PNG at the print resolution.
    const std::string png = picture.RenderPng(PrintScale(picture, rect.width()));
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG");
    // PNG data that fails to decode draws nothing.
    if (!image.isNull()) v_painter->drawImage(rect, image);
  }
  v_painter->restore();
}

void CTPdfOutput::PutDocTable(CTDocTable& table)
{
  if (!Started()) return;
  if (!v_paragraph.empty()) FlushParagraph(HorAlign::Left);
  EnsureMeasured(table, TextMeasure());
  // Column widths are fitted in logical pixels, then turned into twips edges, one more edge than
  // there are columns.
  const int usable = int((v_area.right - v_area.left) / kTwipsPerLogicalPixel);
  std::vector<double> edges{v_area.left};
  for (int width : table.FittedColumnWidths(usable)) edges.push_back(edges.back() + width * kTwipsPerLogicalPixel);
  PlaceHeadings(RowHeight(table, 0, edges));
  for (int r = 0; r < table.NbRows(); ++r) {
    const double height = RowHeight(table, r, edges);
    // A row that does not fit moves to a new page unless the page is empty.
    if (v_y + height > v_area.bottom && v_y > v_area.top) {
      StartPage();
      // Title rows repeat on every page the table runs over.
      for (int t = 0; t < table.NbTitleRows() && r >= table.NbTitleRows(); ++t) DrawRow(table, t, edges, RowHeight(table, t, edges));
    }
    DrawRow(table, r, edges, height);
  }
}

namespace {

// Each cell line except the last ends with a newline, so it keeps its own line. A line's style and
// colour override the cell font's only where they are set.
std::vector<Piece> CellPieces(const CTDocTable& table, int nColumn, int nRow, QPaintDevice* device)
{
  const CTDocTableCell& cell = *table.Cell(nColumn, nRow);
  const CTDocFont base = table.CellFont(nColumn, nRow);
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < cell.lines.size(); ++i) {
    CTDocFont font = base;
    font.styles = cell.lines[i].attributes.fontStyles.value_or(base.styles);
    font.color = cell.lines[i].attributes.fontColor.value_or(base.color);
    const bool last = i + 1 == cell.lines.size();
    const QString text = QString::fromStdString(cell.lines[i].text) + (last ? QString() : QStringLiteral("\n"));
    std::vector<Piece> more = PiecesOf(text, MakeQFont(font, font.sizePt), PrintColor(font.color), device);
    if (more.empty() && !last) more.push_back(Piece{QString(), MakeQFont(font, font.sizePt), PrintColor(font.color), 0, 0, true});
    pieces.insert(pieces.end(), more.begin(), more.end());
  }
  return pieces;
}

// The picture's width is capped at the column's content width, and its height keeps the aspect
// ratio.
double PictureHeight(const CTDocTableCell& cell, double dWidth)
{
  if (!cell.graphic || cell.graphic->LogicalWidth() <= 0) return 0;
  const double width = std::min(dWidth, cell.graphicScale * cell.graphic->LogicalWidth() * kTwipsPerLogicalPixel);
  return width * cell.graphic->LogicalHeight() / cell.graphic->LogicalWidth();
}

} // namespace

// Starts from the table's row height and grows it to the tallest cell's text plus picture plus
// padding. The column loop steps by each cell's span, so it relies on every span being at least 1.
double CTPdfOutput::RowHeight(const CTDocTable& table, int nRow, const std::vector<double>& edges)
{
  double height = table.GetRowHeight(nRow) * kTwipsPerLogicalPixel;
  for (int c = 0; c < table.NbColumns(); c += table.GetColumnSpan(c, nRow)) {
    const double width = edges[std::size_t(c + table.GetColumnSpan(c, nRow))] - edges[std::size_t(c)] - 2 * kCellPadX;
    const QFont font = MakeQFont(table.CellFont(c, nRow), table.GetFontSize(c, nRow));
    double content = 0;
    for (const Line& line : BreakLines(CellPieces(table, c, nRow, v_writer.get()), width, v_writer.get(), font)) content += line.height;
    content += PictureHeight(*table.Cell(c, nRow), width);
    height = std::max(height, content + kCellPadTop + kCellPadBottom);
  }
  return height;
}

// Redoes the same line breaking as RowHeight. Free space from dHeight sets the vertical alignment,
// and v_y ends at the row's bottom.
void CTPdfOutput::DrawRow(const CTDocTable& table, int nRow, const std::vector<double>& edges, double dHeight)
{
  const double top = v_y;
  for (int c = 0; c < table.NbColumns(); c += table.GetColumnSpan(c, nRow)) {
    const int span = table.GetColumnSpan(c, nRow);
    const QRectF rect(QPointF(edges[std::size_t(c)], top), QPointF(edges[std::size_t(c + span)], top + dHeight));
    const DocColor bg = ResolveColor(table.GetBgColor(c, nRow));
    if (bg != kWhite) v_painter->fillRect(rect, PrintColor(bg));
    const CTDocTableCell& cell = *table.Cell(c, nRow);
    const double width = rect.width() - 2 * kCellPadX;
    const QFont font = MakeQFont(table.CellFont(c, nRow), table.GetFontSize(c, nRow));
    const std::vector<Line> lines = BreakLines(CellPieces(table, c, nRow, v_writer.get()), width, v_writer.get(), font);
    const double pictureHeight = PictureHeight(cell, width);
    double content = pictureHeight;
    for (const Line& line : lines) content += line.height;
    const double free = dHeight - kCellPadTop - kCellPadBottom - content;
    double y = top + kCellPadTop;
    if (table.GetVerAlign(c, nRow) == VerAlign::Bottom) y += free;
    if (table.GetVerAlign(c, nRow) == VerAlign::Center) y += free / 2;
    const HorAlign align = table.GetHorAlign(c, nRow);
    if (cell.graphic && pictureHeight > 0) {
      // The width is rebuilt from the capped height so the picture keeps its aspect ratio.
      const double pictureWidth = pictureHeight * cell.graphic->LogicalWidth() / cell.graphic->LogicalHeight();
      // A picture below the text sits at the bottom of the content block.
      const double pictureY = cell.graphicAboveText ? y : y + content - pictureHeight;
      DrawPicture(*cell.graphic, QRectF(rect.left() + kCellPadX, pictureY, pictureWidth, pictureHeight));
      if (cell.graphicAboveText) y += pictureHeight;
    }
    for (const Line& line : lines) {
      double x = rect.left() + kCellPadX;
      if (align == HorAlign::Right) x += width - line.width;
      if (align == HorAlign::Center) x += (width - line.width) / 2;
      for (const Piece& piece : line.pieces) {
        v_painter->setFont(piece.font);
        v_painter->setPen(piece.color);
        v_painter->drawText(QPointF(x, y + line.ascent), piece.text);
        x += piece.width;
      }
      y += line.height;
    }
    // Each Has…BorderColor call fills color for the border it reports.
    DocColor color = 0;
    const auto border = [&](bool bDrawn, QPointF from, QPointF to) {
      if (!bDrawn) return;
      v_painter->setPen(QPen(PrintColor(color), kBorderWidth));
      v_painter->drawLine(from, to);
    };
    border(table.HasTopBorderColor(c, nRow, color), rect.topLeft(), rect.topRight());
    border(table.HasBottomBorderColor(c, nRow, color), rect.bottomLeft(), rect.bottomRight());
    border(table.HasLeftBorderColor(c, nRow, color), rect.topLeft(), rect.bottomLeft());
    border(table.HasRightBorderColor(c, nRow, color), rect.topRight(), rect.bottomRight());
  }
  v_y = top + dHeight;
}

// The header grows down from kHeaderDistance: zones first, then a header line at 80% of body size.
// The footer grows up from kFooterDistance: zones, then a footer line at 66% of body size set
// above them. A 10 pt body gives 8 pt and 7 pt.
CTPdfOutput::Band CTPdfOutput::DrawDecorations()
{
  Band band{0, v_paperH};
  if (!v_decorations || !v_decorations->v_mustPrintDecorations) return band;
  const CTDecorationDefinition& def = *v_decorations;
  const double width = v_margins.right - v_margins.left;
  double y = kHeaderDistance;
  if (!def.TopZones().empty()) y += LayoutZones(def.TopZones(), y, false);
  if (def.PrintsHeaderLine()) {
    CTDocFont font = Font(DocFontRole::Normal);
    font.sizePt = int(std::lround(0.8 * font.sizePt));
    y += LayoutRuns({MakeRun(def.v_headerLine, font)}, width, HorAlign::Left, v_margins.left, y, true);
  }
  if (y > kHeaderDistance) band.headerBottom = y;
  double bottom = v_paperH - kFooterDistance;
  if (!def.BottomZones().empty()) bottom -= LayoutZones(def.BottomZones(), bottom, true);
  if (def.PrintsFooterLine()) {
    CTDocFont font = Font(DocFontRole::Normal);
    font.sizePt = int(std::lround(0.66 * font.sizePt));
    const std::vector<Run> runs{MakeRun(def.v_footerLine, font)};
    // Measured without drawing first, because the line's top depends on its own height.
    const double height = LayoutRuns(runs, width, HorAlign::Left, v_margins.left, 0, false);
    bottom -= height;
    LayoutRuns(runs, width, HorAlign::Left, v_margins.left, bottom, true);
  }
  if (bottom < v_paperH - kFooterDistance) band.footerTop = bottom;
  return band;
}

// Splits the body width into three columns for the left, centre and right zones. A page number
// shows v_page between its caption parts, and text lines join with newlines. The height returned
// is that of the tallest zone.
double CTPdfOutput::LayoutZones(const std::vector<CTPageZone>& zones, double dEdge, bool bBottom)
{
  const CTZonePlaces places = PlaceZones(zones);
  const CTPageZone* cells[3] = {places.left, places.centre, places.right};
  constexpr HorAlign kAlign[3] = {HorAlign::Left, HorAlign::Center, HorAlign::Right};
  const double third = (v_margins.right - v_margins.left) / 3;
  const CTDocFont font = Font(DocFontRole::Normal);
  // Measure first, so that footer zones stand on the footer line.
  std::vector<Run> runs[3];
  const CTDocPicture* pictures[3] = {};
  double heights[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (!cells[i]) continue;
    if (const auto* pageNr = std::get_if<CTPageNrZone>(cells[i])) {
      const CTPageNrCaption caption = SplitPageNrCaption(pageNr->caption);
      runs[i].push_back(MakeRun(caption.before + std::to_string(v_page) + caption.after, font));
    } else if (const auto* text = std::get_if<CTTextZone>(cells[i])) {
      std::string joined;
      for (std::size_t k = 0; k < text->lines.size(); ++k) joined += (k ? "\n" : "") + text->lines[k];
      runs[i].push_back(MakeRun(joined, font));
    } else if (const auto* picture = std::get_if<CTPictureZone>(cells[i]); picture && picture->picture) {
      pictures[i] = picture->picture.get();
    }
    // Picture width is capped at one third of the body, with the height following the aspect
    // ratio.
    if (pictures[i] && pictures[i]->LogicalWidth() > 0)
      heights[i] = std::min(third, kZonePictureScale * pictures[i]->LogicalWidth() * kTwipsPerLogicalPixel) *
                   pictures[i]->LogicalHeight() / pictures[i]->LogicalWidth();
    else if (!runs[i].empty())
      heights[i] = LayoutRuns(runs[i], third, kAlign[i], 0, 0, false);
  }
  const double height = *std::max_element(std::begin(heights), std::end(heights));
  const double top = bBottom ? dEdge - height : dEdge;
  for (int i = 0; i < 3; ++i) {
    const double left = v_margins.left + i * third;
    // In footers, shorter zones are pushed down so that all zones end on the same bottom edge.
    const double y = bBottom ? top + height - heights[i] : top;
    if (pictures[i] && heights[i] > 0) {
      const double pictureWidth = heights[i] * pictures[i]->LogicalWidth() / pictures[i]->LogicalHeight();
      DrawPicture(*pictures[i], QRectF(left, y, pictureWidth, heights[i]));
    } else if (!runs[i].empty()) {
      LayoutRuns(runs[i], third, kAlign[i], left, y, true);
    }
  }
  return height;
}

// Works once; later calls return an empty string. Calling Started() here means even a document
// with no content yields a one-page PDF. Pending text and headings are drawn before the painter
// ends.
std::string CTPdfOutput::Finish()
{
  if (v_finished) return {};
  if (Started() && !v_paragraph.empty()) FlushParagraph(HorAlign::Left);
  if (Started()) PlaceHeadings(0);
  v_finished = true;
  if (v_failed || !v_painter) return {};
  if (!v_painter->end()) return {};
  // The writer is released and the buffer closed before the bytes are read.
  v_writer.reset();
  v_buffer.close();
  return WithLanguage(v_bytes.toStdString(), v_languageTag);
}

} // namespace aw::render
