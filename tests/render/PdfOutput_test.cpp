/*
 * Exercises the PDF writer by reading back the bytes it produces. ReadPdf pulls two facts out of a
 * finished document with regular expressions: how many page objects it holds, and the size of each
 * media box. Each test builds a document through CTPdfOutput, calls Finish once and compares those
 * facts with the page geometry it asked for. One test also follows the cross-reference table to
 * the objects it points at, and another reads a PNG's header for its pixel size. The fixture calls
 * EnsureGuiApplication before any output object is made.
 */
#include "render/PdfOutput.h"

#include "docs/SampleDocument.h"
#include "render/PdfSampleFigure.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace aw::render {
namespace {

using namespace aw::docs;

// What the PDF's own objects say: its page objects and their media boxes.
struct PdfFacts
{
  // Counts every `/Type /Page` object. The page tree's `/Type /Pages` node is not counted.
  int pages = 0;
  // One entry per media box found, in file order: width first, then height.
  std::vector<std::pair<double, double>> pageSizes; // points
};

// Also checks that the header sits at offset 0 and that an end marker exists. These checks are
// non-fatal, so the facts are still returned and compared.
PdfFacts ReadPdf(const std::string& pdf)
{
  PdfFacts facts;
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  // The lookahead keeps `/Pages` from matching. A two-page document has two `/Page` objects and
  // one `/Pages` object, so it counts 2.
  static const std::regex page(R"(/Type\s*/Page(?![a-zA-Z]))");
  facts.pages = int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
  // Only boxes whose lower-left corner is 0 0 match, so the two captured numbers are the width and
  // height themselves.
  static const std::regex box(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator(); ++it)
    facts.pageSizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  return facts;
}

class PdfOutputTest : public ::testing::Test
{
protected:
  void SetUp() override { EnsureGuiApplication(); }
};

// A4 in points is 21.0 / 2.54 * 72 ≈ 595.3 wide and 29.7 / 2.54 * 72 ≈ 841.9 high; each box may
// differ by at most one point.
TEST_F(PdfOutputTest, TheSampleDocumentFillsTwoA4Pages)
{
  CTPdfOutput pdf;
  WriteSampleDocument(pdf, std::make_shared<CTSampleFigure>());
  const PdfFacts facts = ReadPdf(pdf.Finish());
  EXPECT_EQ(facts.pages, 2);
  // This stops the test unless there are exactly two boxes, so the loop below checks both pages
  // and nothing else.
  ASSERT_EQ(facts.pageSizes.size(), 2u);
  for (const auto& [width, height] : facts.pageSizes) {
    EXPECT_NEAR(width, 21.0 / 2.54 * 72, 1.0);
    EXPECT_NEAR(height, 29.7 / 2.54 * 72, 1.0);
  }
}

TEST_F(PdfOutputTest, PaperWiderThanHighIsLandscape)
{
  CTPdfOutput pdf;
  // The paper is given as 29.7 by 21.0 cm; the media box must come out wider than it is high.
  pdf.SetPageGeometry(CTPageGeometry::FromCentimetres(29.7, 21.0, 1, 1, 1, 1));
  pdf.TextLeft("landscape");
  const PdfFacts facts = ReadPdf(pdf.Finish());
  ASSERT_EQ(facts.pageSizes.size(), 1u);
  EXPECT_GT(facts.pageSizes[0].first, facts.pageSizes[0].second);
}

TEST_F(PdfOutputTest, AnEmptyDocumentIsOnePage)
{
  CTPdfOutput pdf;
  // A document with nothing written still finishes as one page.
  EXPECT_EQ(ReadPdf(pdf.Finish()).pages, 1);
  // A second Finish returns an empty string, so the bytes have to be kept from the first call.
  EXPECT_EQ(pdf.Finish(), "");
}

TEST_F(PdfOutputTest, LongTextAndTablesBreakPages)
{
  CTPdfOutput pdf;
  // At roughly 50 lines per page, 60 paragraphs spill onto a second page, and 120 table rows add
  // at least two more.
  pdf.SetPageGeometry(CTPageGeometry::FromCentimetres(21.0, 29.7, 2, 2, 2, 2));
  // About 50 lines of 10-point text fit a page.
  for (int i = 0; i < 60; ++i) pdf.TextLeft("Paragraph " + std::to_string(i));
  CTDocTable table(2, 120, 0, 1);
  for (int r = 0; r < 120; ++r) table.SetText(0, r, "row " + std::to_string(r));
  pdf.PutDocTable(table);
  const int pages = pdf.PageCount();
  EXPECT_GE(pages, 4);
  // The count PageCount reports before Finish must equal the page objects actually written.
  EXPECT_EQ(ReadPdf(pdf.Finish()).pages, pages);
}

// The document's language stands in its catalogue; the objects behind it
// are still found where the cross-reference table says.
TEST_F(PdfOutputTest, TheCatalogueStatesTheLanguage)
{
  CTPdfOutput pdf;
  pdf.SetLanguageTag("de");
  pdf.TextLeft("Technische Daten");
  const std::string bytes = pdf.Finish();
  // The test matches the exact bytes: `/Lang` must follow `/Type /Catalog` after a single newline.
  EXPECT_NE(bytes.find("/Type /Catalog\n/Lang (de)"), std::string::npos);
  std::smatch start;
  ASSERT_TRUE(std::regex_search(bytes, start, std::regex(R"(startxref\s+(\d+))")));
  // The number after startxref is the byte offset where the `xref` keyword begins.
  const std::size_t table = std::stoul(start[1]);
  ASSERT_EQ(bytes.compare(table, 4, "xref"), 0);
  // Skipping five bytes passes `xref` and one line-end byte, which leaves the subsection header
  // "first count" at the start of the stream.
  std::istringstream entries(bytes.substr(table + 5));
  int first = 0, count = 0;
  entries >> first >> count;
  for (int i = 0; i < count; ++i) {
    std::string offset, generation, kind;
    entries >> offset >> generation >> kind;
    const std::string object = std::to_string(first + i) + " 0 obj";
    // Only in-use entries ("n") point at an object; free entries carry no object offset and are
    // skipped.
    if (kind == "n") {
      // Each in-use offset must land exactly on "N 0 obj". Any bytes added earlier in the file,
      // such as the `/Lang` entry, must therefore be counted into the offsets.
      EXPECT_EQ(bytes.substr(std::stoul(offset), object.size()), object);
    }
  }
  CTPdfOutput plain;
  plain.TextLeft("x");
  // With no language tag set, the catalogue has no `/Lang` key at all.
  EXPECT_EQ(plain.Finish().find("/Lang"), std::string::npos);
}

// A picture wider than the page.
class WideFigure : public CTPaintedPicture
{
public:
  // The picture is 3000 by 100 logical units, and paint fills exactly that rectangle.
  int LogicalWidth() const override { return 3000; }
  int LogicalHeight() const override { return 100; }
  void paint(QPainter& painter) const override { painter.fillRect(QRectF(0, 0, 3000, 100), Qt::blue); }
};

TEST_F(PdfOutputTest, PaintedPicturesRenderAtTheAskedScale)
{
  const std::string png = CTSampleFigure().RenderPng(2.0);
  // 24 bytes cover the 8-byte signature, the IHDR chunk's length and type, and then its width and
  // height.
  ASSERT_GE(png.size(), 24u);
  // PNG stores integers big-endian. The cast to unsigned char stops bytes of 0x80 and above from
  // sign-extending.
  auto be32 = [&png](std::size_t at) {
    return (unsigned(static_cast<unsigned char>(png[at])) << 24) | (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
           (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) | unsigned(static_cast<unsigned char>(png[at + 3]));
  };
  // Bytes 1 to 3 of the PNG signature are the letters PNG.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // IHDR holds the width at offset 16 and the height at offset 20: 640 by 360 pixels at scale 2.
  EXPECT_EQ(be32(16), 640u);
  EXPECT_EQ(be32(20), 360u);
  // A picture too wide for the page still makes a one-page document.
  CTPdfOutput pdf;
  // Even though the picture is far wider than the page, it must not push the document onto extra
  // pages.
  pdf.PutGraphic(1.0, WideFigure(), HorAlign::Left, true);
  EXPECT_EQ(ReadPdf(pdf.Finish()).pages, 1);
}

} // namespace
} // namespace aw::render
