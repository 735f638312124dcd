/*
 * Writes a glossary as a one-sheet spreadsheet in the XML format CTExcelXML2003 produces, and
 * reads one back. Saving emits a header row (target language id, then language name or change
 * date) and one row per entry, term then translation. Loading parses with pugixml, resolves
 * namespace prefixes by hand through ancestors' xmlns declarations, takes the first two columns of
 * each row and treats the first row as the header. Entries gather in a separate glossary and are
 * merged into the caller's only after the whole file has been read.
 */
#include "i18n/XMLGlossaryIO.h"

#include "foundation/ExcelXML2003.h"
#include "i18n/LangSupport.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedRead.h"

#include <pugixml.hpp>

#include <charconv>

namespace aw::i18n {
namespace {

// An element or attribute counts as a spreadsheet one only when its prefix resolves to this URI;
// the prefix itself may be any.
constexpr std::string_view kSpreadsheetNs = "urn:schemas-microsoft-com:office:spreadsheet";

// Cells are written verbatim, so callers pass texts already escaped.
void WriteRow(std::string& out, std::string_view szFirst, std::string_view szSecond)
{
  CTExcelXML2003::WriteStringAndNewLine(out, "<Row>");
  for (std::string_view cell : {szFirst, szSecond}) {
    CTExcelXML2003::WriteString(out, "<Cell><Data ss:Type=\"String\">");
    CTExcelXML2003::WriteString(out, cell);
    CTExcelXML2003::WriteStringAndNewLine(out, "</Data></Cell>");
  }
  CTExcelXML2003::WriteStringAndNewLine(out, "</Row>");
}

// ---- reading ---------------------------------------------------------------

std::string_view LocalName(std::string_view szName)
{
  // Splits at the first colon: "ss:Row" gives "Row", and a name without a colon comes back whole.
  const std::size_t colon = szName.find(':');
  return colon == std::string_view::npos ? szName : szName.substr(colon + 1);
}

// The namespace a prefix is bound to where the node stands (empty prefix: the default one).
std::string_view NamespaceOfPrefix(pugi::xml_node node, std::string_view szPrefix)
{
  // pugixml does not resolve namespaces, so the nearest node declaring the prefix decides; an
  // undeclared prefix yields an empty namespace, which never matches.
  const std::string attribute = szPrefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(szPrefix);
  for (; node; node = node.parent())
    if (const pugi::xml_attribute declaration = node.attribute(attribute.c_str()))
      return declaration.value();
  return {};
}

std::string_view PrefixOf(std::string_view szName)
{
  const std::size_t colon = szName.find(':');
  return colon == std::string_view::npos ? std::string_view() : szName.substr(0, colon);
}

bool IsSpreadsheetElement(pugi::xml_node node, std::string_view szLocalName)
{
  // An unprefixed element matches only under a default namespace of the spreadsheet URI; "ss:Row"
  // matches wherever ss is bound to it.
  return node.type() == pugi::node_element && LocalName(node.name()) == szLocalName &&
         NamespaceOfPrefix(node, PrefixOf(node.name())) == kSpreadsheetNs;
}

pugi::xml_node FirstSpreadsheetChild(pugi::xml_node parent, std::string_view szLocalName)
{
  // Only direct children are searched; the first match wins.
  for (pugi::xml_node child : parent.children())
    if (IsSpreadsheetElement(child, szLocalName))
      return child;
  return {};
}

// An attribute of the spreadsheet namespace (spreadsheet programs also write it unprefixed).
pugi::xml_attribute SpreadsheetAttribute(pugi::xml_node node, std::string_view szLocalName)
{
  for (pugi::xml_attribute attribute : node.attributes()) {
    const std::string_view name = attribute.name();
    if (LocalName(name) != szLocalName)
      continue;
    const std::string_view prefix = PrefixOf(name);
    // An unprefixed attribute is accepted whatever the default namespace, as default namespaces do
    // not apply to attributes.
    if (prefix.empty() || NamespaceOfPrefix(node, prefix) == kSpreadsheetNs)
      return attribute;
  }
  return {};
}

// All text below a node: a cell's rich text is spread over formatting
// elements. The walk keeps no stack of its own, so a file nesting elements
// as deep as it likes cannot exhaust the program's.
void AppendText(pugi::xml_node top, std::string& szText)
{
  // Pre-order walk in document order: <Data><B>Hel</B>lo</Data> appends "Hel" then "lo", giving
  // "Hello".
  pugi::xml_node node = top.first_child();
  while (node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
      szText += node.value();
    if (node.type() == pugi::node_element && node.first_child()) {
      node = node.first_child();
      continue;
    }
    // Climbs to the nearest ancestor with a next sibling, stopping at top so the walk never leaves
    // the subtree.
    while (node != top && !node.next_sibling())
      node = node.parent();
    node = node == top ? pugi::xml_node() : node.next_sibling();
  }
}

std::optional<long long> ParseInteger(std::string_view sz)
{
  // Spaces, tabs and one leading plus are dropped; from_chars accepts a minus. " +12 " gives 12,
  // while "12a", "" or a value beyond long long give nothing.
  while (!sz.empty() && (sz.front() == ' ' || sz.front() == '\t'))
    sz.remove_prefix(1);
  while (!sz.empty() && (sz.back() == ' ' || sz.back() == '\t'))
    sz.remove_suffix(1);
  if (!sz.empty() && sz.front() == '+')
    sz.remove_prefix(1);
  long long n = 0;
  const auto [end, ec] = std::from_chars(sz.data(), sz.data() + sz.size(), n);
  if (sz.empty() || ec != std::errc() || end != sz.data() + sz.size())
    return std::nullopt;
  return n;
}

// "line L, column C" of a byte offset.
std::string Place(std::string_view bytes, std::ptrdiff_t offset)
{
  const std::size_t end = std::min(bytes.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
  std::size_t nLine = 1, nLineStart = 0;
  for (std::size_t i = 0; i < end; ++i)
    if (bytes[i] == '\n')
      ++nLine, nLineStart = i + 1;
  return "line " + std::to_string(nLine) + ", column " + std::to_string(end - nLineStart + 1);
}

// The place of an element, for messages about content.
std::string PlaceOf(std::string_view bytes, pugi::xml_node node)
{
  return Place(bytes, node.offset_debug());
}

struct RowCells
{
  std::string szFirst;
  std::string szSecond;
};

// Spreadsheet programs keep to 16,384 columns; a cell placed beyond them
// (ss:Index, ss:MergeAcross) is a damaged file, not one to count through.
constexpr long long kMaxColumns = 16384;

// The first two columns of a row; ss:Index places a cell after skipped ones.
// Empty when a cell lies beyond the sheet's columns (szError says where).
std::optional<RowCells> ReadRow(std::string_view bytes, pugi::xml_node row, std::string& szError)
{
  RowCells cells;
  // A cell without ss:Index sits right after the previous cell and its merged span.
  long long nColumn = 1;
  for (pugi::xml_node cell : row.children()) {
    if (!IsSpreadsheetElement(cell, "Cell"))
      continue;
    if (const pugi::xml_attribute index = SpreadsheetAttribute(cell, "Index"))
      nColumn = ParseInteger(index.value()).value_or(nColumn);
    long long nMerged = 0;
    if (const pugi::xml_attribute merge = SpreadsheetAttribute(cell, "MergeAcross"))
      nMerged = std::max(0LL, ParseInteger(merge.value()).value_or(0));
    // Bounding nMerged by the room left keeps the next column within range: at column 16,000 a
    // merge of at most 384 passes.
    if (nColumn < 1 || nColumn > kMaxColumns || nMerged > kMaxColumns - nColumn) {
      szError = PlaceOf(bytes, cell) + ": the cell's column lies outside the sheet's " + std::to_string(kMaxColumns) + " columns";
      return std::nullopt;
    }
    std::string szText;
    if (const pugi::xml_node data = FirstSpreadsheetChild(cell, "Data"))
      AppendText(data, szText);
    // Only columns 1 and 2 are kept; a later cell whose ss:Index returns to one overwrites it, and
    // a cell without Data empties it.
    if (nColumn == 1)
      cells.szFirst = std::move(szText);
    else if (nColumn == 2)
      cells.szSecond = std::move(szText);
    // A column-1 cell with MergeAcross 1 covers columns 1 and 2, so the next cell lands in column
    // 3 and the row has no second text.
    nColumn += 1 + nMerged;
  }
  return cells;
}

} // namespace

void CTExcelXMLGlossaryIO::WriteStart(std::string& out, int nColumns, int nRows,
                                      const std::vector<std::string>& extraStyles)
{
  CTExcelXML2003::GlobalStart(out, extraStyles);
  CTExcelXML2003::StartWorksheet(out, nColumns, nRows, "");
}

void CTExcelXMLGlossaryIO::WriteEnd(std::string& out)
{
  CTExcelXML2003::EndWorksheet(out);
  CTExcelXML2003::GlobalEnd(out);
}

void CTExcelXMLGlossaryIO::SaveGlossary(std::string& out, const CTUnicodeGlossary& glossary,
                                        bool bSaveChangedDate) const
{
  // One row per entry plus the header row: 5 entries give 6 rows.
  WriteStart(out, 2, static_cast<int>(glossary.Count()) + 1);
  // The stored header text is written only with bSaveChangedDate and when not empty; otherwise the
  // target language's English name is written.
  const std::string& nameOrDate = glossary.LanguageNameOrChangedDate();
  // The glossary's own header text is escaped too: one read from a file may hold any character.
  const std::string header = CTExcelXML2003::XMLSafeString(bSaveChangedDate && !nameOrDate.empty()
                                             ? nameOrDate
                                             : CTLangSupport::EnglishLanguageName(glossary.TargetLanguage()));
  // The id is plain decimal digits, needing no escaping, and ParseInteger reads it back.
  WriteRow(out, std::to_string(glossary.TargetLanguage()), header);
  for (const auto& [nCodeUnit, bucket] : glossary.AllLetterEntries())
    for (const auto& entry : bucket)
      WriteRow(out, CTExcelXML2003::XMLSafeString(entry->v_term),
               CTExcelXML2003::XMLSafeString(entry->v_translation));
  WriteEnd(out);
}

bool CTExcelXMLGlossaryIO::LoadGlossary(std::string_view bytes, CTUnicodeGlossary& glossary,
                                        std::string& szError) const
{
  // No document type processing: entities other than XML's own are never
  // expanded and nothing outside the bytes is fetched.
  constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
  // parse_ws_pcdata_single keeps whitespace-only text that is an element's sole child, so a cell
  // holding just spaces keeps them.
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
    document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  if (!parsed) {
    szError = Place(bytes, parsed.offset) + ": " + parsed.description();
    return false;
  }
  // The root must be a spreadsheet Workbook; any other XML is refused.
  const pugi::xml_node workbook = document.document_element();
  if (!IsSpreadsheetElement(workbook, "Workbook")) {
    szError = PlaceOf(bytes, workbook) + ": not a spreadsheet workbook";
    return false;
  }
  // Only the first Worksheet and its first Table are read.
  const pugi::xml_node worksheet = FirstSpreadsheetChild(workbook, "Worksheet");
  const pugi::xml_node table = worksheet ? FirstSpreadsheetChild(worksheet, "Table") : pugi::xml_node();
  if (!table) {
    szError = PlaceOf(bytes, worksheet ? worksheet : workbook) + ": the workbook has no worksheet with a table";
    return false;
  }
  // Every early return below leaves the caller's glossary unchanged.
  CTUnicodeGlossary read;
  // Pairs are collected and added in one batch, keeping the load linear in the number of rows.
  std::vector<std::pair<std::string, std::string>> entries;
  bool bHeaderRead = false;
  for (pugi::xml_node row : table.children()) {
    if (!IsSpreadsheetElement(row, "Row"))
      continue;
    std::optional<RowCells> rowCells = ReadRow(bytes, row, szError);
    if (!rowCells)
      return false;
    RowCells& cells = *rowCells;
    // Rows after the header become pairs as they stand; AddTermsNoNonsense decides which are kept.
    if (bHeaderRead) {
      entries.emplace_back(std::move(cells.szFirst), std::move(cells.szSecond));
      continue;
    }
    // The header's first cell must fit a 32-bit language id, 0 to 4294967295.
    const std::optional<long long> language = ParseInteger(cells.szFirst);
    if (!language || *language < 0 || *language > 0xFFFFFFFFLL) {
      szError = PlaceOf(bytes, row) + ": the first row does not start with a language id";
      return false;
    }
    read.SetTargetLanguage(static_cast<std::uint32_t>(*language));
    read.SetLanguageNameOrChangedDate(std::move(cells.szSecond));
    bHeaderRead = true;
  }
  // A table with no spreadsheet row is refused rather than loaded as empty.
  if (!bHeaderRead) {
    szError = PlaceOf(bytes, table) + ": the worksheet has no header row";
    return false;
  }
  read.AddTermsNoNonsense(entries);
  // Merges rather than replaces: existing entries stay, and the header read here replaces the
  // glossary's own.
  glossary.TakeEntriesOf(read);
  return true;
}

bool CTXMLGlossaryIO::SaveGlossaryToFile(const std::filesystem::path& file, CTUnicodeGlossary& glossary,
                                         bool bSaveChangedDate, std::string& szError) const
{
  std::string bytes;
  SaveGlossary(bytes, glossary, bSaveChangedDate);
  if (!platform::WriteFileAtomically(file, bytes, szError))
    return false;
  // The file name changes only after a successful write.
  glossary.SetFileName(file.string());
  return true;
}

bool CTXMLGlossaryIO::LoadGlossaryFromFile(const std::filesystem::path& file, CTUnicodeGlossary& glossary,
                                           std::string& szError) const
{
  std::string szWhere;
  // Non-regular files and files over kGlossaryFile's limit are refused before parsing.
  const std::optional<std::string> bytes = platform::ReadBoundedFile(file, platform::kGlossaryFile, szWhere);
  if (!bytes) {
    szError = file.string() + ": " + szWhere;
    return false;
  }
  // Both failures prefix the path; glossary and its file name stay unchanged.
  if (!LoadGlossary(*bytes, glossary, szWhere)) {
    szError = file.string() + ": " + szWhere;
    return false;
  }
  glossary.SetFileName(file.string());
  return true;
}

} // namespace aw::i18n
