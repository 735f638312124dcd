// The first worksheet of an .xlsx workbook: the workbook names its sheets,
// its relations say which part holds the first; cells are shared strings,
// inline strings, numbers (a number whose format is a date is marked so)
// or empty.

#include "schedule/RoomBook.h"

#include <pugixml.hpp>
#include <zip.h>

#include <charconv>
#include <memory>
#include <set>

namespace aw::schedule {

namespace {

// Closes the archive without writing anything back, since the package is opened read-only.
struct ZipCloser
{
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

class Package
{
public:
  // The buffer source does not copy or free the bytes, so they must outlive the Package. If
  // opening fails, the source still belongs to this code and is freed here.
  explicit Package(std::string_view bytes)
  {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source) {
      v_archive.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
      if (!v_archive)
        zip_source_free(source);
    }
    zip_error_fini(&error);
  }

  bool IsOpen() const { return v_archive != nullptr; }

  // The part's bytes; none when the package lacks it or it is damaged.
  std::optional<std::string> Part(const std::string& szName) const
  {
    zip_stat_t stat;
    if (zip_stat(v_archive.get(), szName.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
      return std::nullopt;
    // 256 << 20 is 268,435,456 bytes.
    constexpr zip_uint64_t kLimit = 256u << 20; // no room book comes near; a zip bomb does
    if (stat.size > kLimit)
      return std::nullopt;
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(v_archive.get(), szName.c_str(), 0), zip_fclose);
    if (!file)
      return std::nullopt;
    // The read must return exactly the size the directory states; a short read counts as damage.
    std::string bytes(stat.size, '\0');
    if (zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
      return std::nullopt;
    return bytes;
  }

  bool Xml(const std::string& szName, pugi::xml_document& document) const
  {
    const std::optional<std::string> bytes = Part(szName);
    // Fails both on a missing part and on XML that pugixml cannot parse.
    return bytes && document.load_buffer(bytes->data(), bytes->size());
  }

private:
  std::unique_ptr<zip_t, ZipCloser> v_archive;
};

// The part of the first sheet ("xl/worksheets/sheet1.xml").
std::optional<std::string> FirstSheetPart(const Package& package)
{
  pugi::xml_document workbook, relations;
  if (!package.Xml("xl/workbook.xml", workbook) || !package.Xml("xl/_rels/workbook.xml.rels", relations))
    return std::nullopt;
  // Only the first sheet element in the workbook's order is taken, whatever its name.
  const pugi::xml_node sheet = workbook.child("workbook").child("sheets").child("sheet");
  const std::string id = sheet.attribute("r:id").value();
  for (const pugi::xml_node relation : relations.child("Relationships").children("Relationship"))
    if (id == relation.attribute("Id").value()) {
      std::string target = relation.attribute("Target").value();
      // Relative targets are resolved against xl/, so "worksheets/sheet1.xml" becomes
      // "xl/worksheets/sheet1.xml". An absolute "/xl/worksheets/sheet1.xml" only loses its leading
      // slash.
      return target.starts_with("/") ? target.substr(1) : "xl/" + target;
    }
  return std::nullopt;
}

std::vector<std::string> SharedStrings(const Package& package)
{
  std::vector<std::string> strings;
  pugi::xml_document document;
  // Without this part the list stays empty, and every shared-string cell then reads as empty text.
  if (!package.Xml("xl/sharedStrings.xml", document))
    return strings;
  // Cells refer to items by position, so every item is pushed, empty ones included, to keep the
  // indices aligned.
  for (const pugi::xml_node item : document.child("sst").children("si")) {
    std::string text = item.child("t").text().get();
    for (const pugi::xml_node run : item.children("r")) // rich text: the runs' texts in order
      text += run.child("t").text().get();
    strings.push_back(std::move(text));
  }
  return strings;
}

// Looks for an unquoted date or time letter, skipping quoted text, bracketed sections and
// backslash-escaped characters. "dd/mm/yyyy" counts as a date, while "General", "0.00" and
// "[Red]0.00" do not.
bool IsDateFormatCode(std::string_view code)
{
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"')
      quoted = !quoted;
    else if (c == '[') // colours and conditions, not date parts ("[h]" is elapsed time: still a date-time)
      i = code.find(']', i) == std::string_view::npos ? code.size() : code.find(']', i);
    else if (c == '\\')
      ++i;
    else if (!quoted && (c == 'd' || c == 'D' || c == 'm' || c == 'M' || c == 'y' || c == 'Y' || c == 'h' ||
                         c == 'H' || c == 's' || c == 'S'))
      return true;
  }
  return false;
}

// Per cell style (the "s" attribute), whether its number format is a date or time.
std::vector<bool> DateStyles(const Package& package)
{
  std::vector<bool> dates;
  pugi::xml_document document;
  if (!package.Xml("xl/styles.xml", document))
    return dates;
  const pugi::xml_node styles = document.child("styleSheet");
  // These fixed ids count as dates even when styles.xml lists no numFmt for them. Custom formats
  // are added only after their codes pass IsDateFormatCode.
  std::set<int> dateFormats = {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47};
  for (const pugi::xml_node format : styles.child("numFmts").children("numFmt"))
    if (IsDateFormatCode(format.attribute("formatCode").value()))
      dateFormats.insert(format.attribute("numFmtId").as_int());
  // The position of each xf is the style index that a cell's s attribute names, so this vector is
  // indexed the same way.
  for (const pugi::xml_node xf : styles.child("cellXfs").children("xf"))
    dates.push_back(dateFormats.contains(xf.attribute("numFmtId").as_int()));
  return dates;
}

// "BC12": the column from 0 and the row from 1; none for another text.
std::optional<std::pair<std::size_t, int>> CellPlace(std::string_view reference)
{
  std::size_t column = 0, i = 0;
  // Letters are read in base 26 with A as 1, so "BC" is 2 × 26 + 3 = 55, returned as column 54;
  // "BC12" gives (54, 12).
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i)
    column = column * 26 + static_cast<std::size_t>(reference[i] - 'A' + 1);
  // Rejects a reference with no letters, with no digits, or with a column past 16384. Lowercase
  // letters and "$" marks also fail, here or below.
  if (i == 0 || i == reference.size() || column > 16384)
    return std::nullopt;
  int row = 0;
  // Digits stop accumulating once the row reaches 1100000. The leftover digits stay unread, so the
  // reference is rejected instead of overflowing.
  for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && row < 1100000; ++i)
    row = row * 10 + (reference[i] - '0');
  if (i != reference.size() || row < 1)
    return std::nullopt;
  return std::pair{column - 1, row};
}

} // namespace

std::variant<CTRoomBook, std::string> ReadXlsxRoomBook(std::string_view bytes, const std::string& szFileName)
{
  // The package reads straight from bytes, so they must stay valid for the whole call.
  const Package package(bytes);
  if (!package.IsOpen())
    return szFileName + ": not an .xlsx workbook (the zip archive cannot be read)";
  const std::optional<std::string> sheetPart = FirstSheetPart(package);
  pugi::xml_document sheet;
  if (!sheetPart || !package.Xml(*sheetPart, sheet))
    return szFileName + ": the workbook's first worksheet cannot be read";
  const std::vector<std::string> strings = SharedStrings(package);
  // Both lists may be empty. Shared-string cells then read as empty text and no number is marked
  // as a date.
  const std::vector<bool> dateStyles = DateStyles(package);

  std::vector<CTBookRow> rows;
  int nextRow = 1;
  for (const pugi::xml_node rowNode : sheet.child("worksheet").child("sheetData").children("row")) {
    CTBookRow row;
    // A row without an r attribute follows the previous one; the first row defaults to 1.
    row.nRow = rowNode.attribute("r").as_int(nextRow);
    nextRow = row.nRow + 1;
    std::size_t nextColumn = 0;
    for (const pugi::xml_node c : rowNode.children("c")) {
      const auto place = CellPlace(c.attribute("r").value());
      // A cell without a readable reference takes the column after the previous cell, starting at
      // column 0.
      const std::size_t column = place ? place->first : nextColumn;
      nextColumn = column + 1;
      // A skipped cell still moves nextColumn on.
      if (column >= 1024)
        continue; // far beyond any known column
      // Gaps before a cell are filled with default cells, so the vector index is the column.
      row.cells.resize(std::max(row.cells.size(), column + 1));
      CTBookCell& cell = row.cells[column];
      const std::string type = c.attribute("t").value();
      const std::string value = c.child("v").text().get();
      if (type == "s") {
        // A missing or unparsable index defaults to the list size. That is out of range, so the
        // cell gets empty text.
        const std::size_t index = c.child("v").text().as_ullong(strings.size());
        cell.szText = index < strings.size() ? strings[index] : std::string();
      } else if (type == "inlineStr") {
        cell.szText = c.child("is").child("t").text().get();
        for (const pugi::xml_node run : c.child("is").children("r"))
          cell.szText += run.child("t").text().get();
      } else if (type == "str" || type == "e") {
        cell.szText = value; // a formula's text result, or an error such as "#DIV/0!"
      } else if (type == "b") {
        // Any value other than "1" reads as "no".
        cell.szText = value == "1" ? "yes" : "no";
      } else if (type == "d") {
        // The date is kept as its text and only marked as a date.
        cell.szText = value;
        cell.bDate = true;
      } else if (!value.empty()) {
        double number = 0;
        const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole value must parse, in locale-free form; a value like "12abc" is kept as text.
        if (fault == std::errc() && end == value.data() + value.size()) {
          cell.number = number;
          // A cell without an s attribute uses style 0.
          const std::size_t style = c.attribute("s").as_ullong(0);
          cell.bDate = style < dateStyles.size() && dateStyles[style];
        } else {
          cell.szText = value;
        }
      }
    }
    // Rows are kept even when they have no cells.
    rows.push_back(std::move(row));
  }
  CTBookFacts facts;
  facts.szFormat = "xlsx";
  // The rows go on to RoomsOfRows, with the format noted as xlsx.
  return RoomsOfRows(rows, facts, szFileName);
}

} // namespace aw::schedule
