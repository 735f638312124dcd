// Room books as spreadsheet programs write them: the CSV dialects, the cell
// kinds of an .xlsx sheet, headers in three languages with units, and
// damaged books, each of which says what is wrong in one line and loses no
// other room.

#include "schedule/EquipmentSchedule.h"
#include "schedule/RoomBook.h"
#include "schedule/Workbook.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cmath>

namespace aw::schedule {
namespace {

CTRoomBook Book(const std::variant<CTRoomBook, std::string>& read)
{
  // gtest builds the streamed message only when the expectation fails. So std::get of the string
  // is reached only when read really holds one.
  EXPECT_TRUE(std::holds_alternative<CTRoomBook>(read)) << std::get<std::string>(read);
  // On failure an empty book is returned, so the calling test keeps running and reports its own
  // checks.
  return std::holds_alternative<CTRoomBook>(read) ? std::get<CTRoomBook>(read) : CTRoomBook{};
}

class RoomBookTest : public ::testing::Test
{
protected:
  // The units are initialised before each test, ahead of any reading that converts units.
  void SetUp() override { TU_Form::InitializeUnits(); }
};

TEST_F(RoomBookTest, CsvDialectsGiveTheSameRooms)
{
  // Each case gives its text and what detection must report: separator, decimal mark and encoding.
  // The airflows must still come out as 100 and 50.5 l/s; in m³/h, 360 / 3.6 = 100 and 181.8 / 3.6
  // = 50.5.
  const struct
  {
    const char* name;
    std::string text;
    char separator, decimalMark;
    const char* encoding;
  } cases[] = {
    {"comma", "Tag,Supply [l/s],Room\nA,100,Hall\nB,50.5,Office\n", ',', '.', "UTF-8"},
    {"semicolon, decimal comma, m³/h", "Tag;Zuluft (m³/h);Raum\nA;360,0;Hall\nB;181,8;Office\n", ';', ',', "UTF-8"},
    {"CRLF and a BOM", "\xEF\xBB\xBFTag,Supply,Room\r\nA,100,Hall\r\nB,50.5,Office\r\n", ',', '.', "UTF-8 with BOM"},
    {"Windows-1252", "Kennung;Zuluft;Raum\nA;100;Hall\nB;50,5;Office\n\xDC;1;B\xFCro\n", ';', ',', "Windows-1252"},
    {"comment rows", "# exported by hand\nTag,Supply,Room\n# a note, between rows\nA,100,Hall\n\nB,50.5,Office\n", ',',
     '.', "UTF-8"},
    {"quotes", "\"Tag\",\"Supply\",\"Room\"\n\"A\",\"100\",\"Hall\"\nB,\"50,5\",\"Office\"\n", ',', ',', "UTF-8"},
    {"units in the cells", "Repère;Soufflage;Local\nA;360m3/h;Hall\nB;50.5 l/s;Office\n", ';', '.', "UTF-8"},
  };
  for (const auto& c : cases) {
    // Whatever the dialect, the first two rooms must come out the same.
    const CTRoomBook book = Book(ReadCsvRoomBook(c.text, "rooms.csv"));
    EXPECT_EQ(book.facts.cSeparator, c.separator) << c.name;
    EXPECT_EQ(book.facts.cDecimalMark, c.decimalMark) << c.name;
    EXPECT_EQ(book.facts.szEncoding, c.encoding) << c.name;
    ASSERT_GE(book.schedule.rooms.size(), 2u) << c.name;
    const CTScheduleRoom& a = book.schedule.rooms[0];
    const CTScheduleRoom& b = book.schedule.rooms[1];
    EXPECT_EQ(a.szTag, "A") << c.name;
    EXPECT_EQ(a.szName, "Hall") << c.name;
    EXPECT_NEAR(a.inputs.TotalSupply_ls.value_or(0), 100, 1e-9) << c.name;
    EXPECT_EQ(b.szName, "Office") << c.name;
    EXPECT_NEAR(b.inputs.TotalSupply_ls.value_or(0), 50.5, 1e-9) << c.name;
    // An unexpected read error is shown with the message of whichever room has one.
    EXPECT_FALSE(a.szReadError || b.szReadError) << c.name << ": " << a.szReadError.value_or(b.szReadError.value_or(""));
  }
  // The third room's Windows-1252 bytes must come back as the UTF-8 text shown.
  const CTRoomBook windows = Book(ReadCsvRoomBook(cases[3].text, "rooms.csv"));
  EXPECT_EQ(windows.schedule.rooms.at(2).szTag, "Ü");
  EXPECT_EQ(windows.schedule.rooms.at(2).szName, "Büro");
}

TEST_F(RoomBookTest, QuotedFieldsKeepSeparatorsQuotesAndLineBreaks)
{
  const CTRoomBook book =
    Book(ReadCsvRoomBook("Tag,Room,Supply\nA,\"Big \"\"hall\"\",\nfloor 2\",100\n,Store,40\n", "rooms.csv"));
  ASSERT_EQ(book.schedule.rooms.size(), 2u);
  EXPECT_EQ(book.schedule.rooms[0].szName, "Big \"hall\",\nfloor 2");
  EXPECT_EQ(book.schedule.rooms[1].szTag, "R4") << "an empty tag is R and the row the room starts on";
}

TEST_F(RoomBookTest, HeadersInThreeLanguagesWithUnits)
{
  // The German headers carry units in commas, brackets and parentheses. 18 m³/h per person becomes
  // 18 / 3.6 = 5 l/s. Dorsa is family index 1 in the order brisa|dorsa|pelmar-mf. "HTR-2 × 2"
  // becomes one option with quantity 2, and the leading space before BR-500 is dropped.
  const CTRoomBook book = Book(ReadCsvRoomBook(
    "Raum;\"Fläche, m²\";Personen;Luft pro Person [m³/h];Baureihe;Höhe (m);Filter Zuluft;Über Kopf;Optionen;Gerät;Stufe "
    "Zuluft\nKlasse;80;;18;Dorsa;1000;F7;ja;HTR-2 × 2; BR-500;High\n",
    "rooms.csv"));
  ASSERT_EQ(book.schedule.rooms.size(), 1u);
  const CTScheduleRoom& r = book.schedule.rooms[0];
  ASSERT_FALSE(r.szReadError) << *r.szReadError;
  EXPECT_EQ(r.szName, "Klasse");
  EXPECT_DOUBLE_EQ(*r.inputs.RoomSurface_m2, 80);
  EXPECT_FALSE(r.inputs.Persons) << "an empty cell leaves the field empty";
  EXPECT_NEAR(*r.inputs.AirflowPerPerson_ls, 5, 1e-9);
  EXPECT_EQ(r.inputs.Family, 1);
  EXPECT_NEAR(*r.inputs.Altitude_m, 1000, 1e-9);
  EXPECT_EQ(r.inputs.SupplyFilter, 2);
  EXPECT_EQ(r.inputs.UpsideDown, true);
  ASSERT_EQ(r.options.size(), 1u);
  EXPECT_EQ(r.options[0], (CTRoomOption{"HTR-2", 2}));
  ASSERT_TRUE(r.pinned);
  EXPECT_EQ(r.pinned->szUnit, "BR-500");
  EXPECT_EQ(r.pinned->szSupplySpeed, "High");
  // Every header in the row was recognised.
  EXPECT_TRUE(book.unknownColumns.empty());
}

TEST_F(RoomBookTest, ACellThatCannotBeReadCostsOnlyItsRoom)
{
  // The header counts as row 1, so room A is row 2. The second A, on row 5, keeps its room under
  // the tag "A (row 5)", and its error points back to row 2.
  const CTRoomBook book = Book(ReadCsvRoomBook("Tag,Supply,Family,Colour\n"
                                               "A,100,brisa,red\n"
                                               "B,lots,brisa,blue\n"
                                               "C,100,fan,green\n"
                                               "A,80,dorsa,\n"
                                               "D,300x,dorsa,\n"
                                               "E,90,,\n",
                                               "rooms.csv"));
  // Every data row yields a room, readable or not.
  ASSERT_EQ(book.schedule.rooms.size(), 6u);
  const struct
  {
    const char* tag;
    const char* error; // empty: read
  } expected[] = {
    {"A", ""},
    {"B", "rooms.csv: row 3, column \"Supply\": expected a number, not \"lots\""},
    {"C", "rooms.csv: row 4, column \"Family\": expected brisa|dorsa|pelmar-mf, not \"fan\""},
    {"A (row 5)", "rooms.csv: row 5, column \"Tag\": the tag \"A\" is used by row 2"},
    {"D", "rooms.csv: row 6, column \"Supply\": \"300x\" has an unknown unit"},
    {"E", ""},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const CTScheduleRoom& room = book.schedule.rooms[i];
    EXPECT_EQ(room.szTag, expected[i].tag);
    const std::string error = room.szReadError.value_or("");
    // Only the expected prefix is compared, so a message may go on after it.
    EXPECT_EQ(error.substr(0, std::string(expected[i].error).size()), expected[i].error) << error;
    // Each room's error stays on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  // The Colour column is listed as unknown; its cells, empty or not, cost no room.
  EXPECT_EQ(book.unknownColumns, std::vector<std::string>{"Colour"});
  // Each pair is the header as written, then the caption it maps to; a Supply header with no unit
  // is taken as l/s.
  const std::vector<std::pair<std::string, std::string>> known{{"Tag", "Tag"}, {"Supply", "Supply [l/s]"},
                                                               {"Family", "Family"}};
  EXPECT_EQ(book.knownColumns, known);
}

TEST_F(RoomBookTest, ABookThatCannotBeReadAtAllIsOneLine)
{
  const struct
  {
    std::string text, error;
  } cases[] = {
    {"", "rooms.csv: no header row"},
    {"# only a comment\n", "rooms.csv: no header row"},
    {"Tag,Room\nA,Hall\n", "rooms.csv: no column gives the airflow"},
    {"Tag,Supply [m3/x]\nA,1\n", "rooms.csv: row 1, column \"Supply [m3/x]\": unknown unit"},
    {"Tag,Supply,Zuluft\nA,1,2\n", "rooms.csv: row 1, column \"Zuluft\": a second column for Supply"},
    // A quoted header cell with line breaks is named on the refusal's one line.
    {"Tag,\"Supply\r\n[m3/x]\"\nA,1\n", "rooms.csv: row 1, column \"Supply [m3/x]\": unknown unit"},
  };
  // Each case is refused as a whole book with a string instead of a book.
  for (const auto& c : cases) {
    const auto read = ReadCsvRoomBook(c.text, "rooms.csv");
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
    // rfind at position 0 tests for the prefix.
    EXPECT_EQ(std::get<std::string>(read).rfind(c.error, 0), 0u) << std::get<std::string>(read);
    // A header cell with CR LF inside quotes is named with the line break gone, so no CR or LF is
    // left anywhere in the message.
    EXPECT_EQ(std::get<std::string>(read).find_first_of("\r\n"), std::string::npos) << c.text;
  }
}

// An .xlsx book written through the library: shared strings by default,
// inline strings in its constant-memory mode.
std::string XlsxBook(const std::filesystem::path& file, bool bInlineStrings)
{
  lxw_workbook_options options{};
  options.constant_memory = bInlineStrings ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Rooms");
  // The number 45000 is written under this date format, so the reader must take the cell as a date
  // and refuse it as an airflow.
  lxw_format* date = workbook_add_format(workbook);
  format_set_num_format(date, "dd.mm.yyyy");
  // libxlsxwriter counts rows from 0, so row index 2 (room B) is row 3 in the reader's messages.
  const char* header[] = {"Tag", "Supply [m³/h]", "Persons", "Note"};
  for (int c = 0; c < 4; ++c)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header[c], nullptr);
  worksheet_write_string(sheet, 1, 0, "A", nullptr);
  worksheet_write_number(sheet, 1, 1, 360, nullptr);
  // A blank cell for Persons must leave that field empty.
  worksheet_write_blank(sheet, 1, 2, nullptr);
  worksheet_write_string(sheet, 1, 3, "north side", nullptr);
  worksheet_write_string(sheet, 2, 0, "B", nullptr);
  worksheet_write_number(sheet, 2, 1, 45000, date); // a date where the airflow belongs
  worksheet_write_string(sheet, 3, 0, "C", nullptr);
  worksheet_write_string(sheet, 3, 1, "100 l/s", nullptr);
  worksheet_write_number(sheet, 3, 2, 12, nullptr);
  workbook_add_worksheet(workbook, "Second"); // only the first sheet is read
  EXPECT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  // The closed file is read back as bytes; a failed read gives an empty string.
  return ReadFileBytes(file).value_or("");
}

TEST_F(RoomBookTest, XlsxCellKindsAreReadAndADateIsNoNumber)
{
  test::TempDir dir;
  // Both string storage modes must give the same three rooms.
  for (const bool bInline : {false, true}) {
    const std::string bytes = XlsxBook(dir.Path() / "rooms.xlsx", bInline);
    const CTRoomBook book = Book(ReadXlsxRoomBook(bytes, "rooms.xlsx"));
    ASSERT_EQ(book.schedule.rooms.size(), 3u) << bInline;
    const CTScheduleRoom& a = book.schedule.rooms[0];
    // 360 m³/h / 3.6 = 100 l/s.
    EXPECT_NEAR(a.inputs.TotalSupply_ls.value_or(0), 100, 1e-9) << "360 m³/h";
    EXPECT_FALSE(a.inputs.Persons);
    EXPECT_EQ(a.szNote, "north side");
    EXPECT_EQ(book.schedule.rooms[1].szReadError.value_or(""),
              "rooms.xlsx: row 3, column \"Supply [m³/h]\": expected a number, not a date");
    EXPECT_NEAR(book.schedule.rooms[2].inputs.TotalSupply_ls.value_or(0), 100, 1e-9);
    EXPECT_EQ(book.schedule.rooms[2].inputs.Persons, 12);
    // A truncated archive is one line, without a crash.
    const auto truncated = ReadXlsxRoomBook(std::string_view(bytes).substr(0, bytes.size() / 2), "rooms.xlsx");
    ASSERT_TRUE(std::holds_alternative<std::string>(truncated));
    EXPECT_EQ(std::get<std::string>(truncated).rfind("rooms.xlsx: ", 0), 0u);
  }
  // Bytes that are not an archive at all are refused as well.
  EXPECT_TRUE(std::holds_alternative<std::string>(ReadXlsxRoomBook("not a zip", "x.xlsx")));
}

// A book made from the template leaves most cells empty: each is left to the defaults.
TEST_F(RoomBookTest, EmptyCellsOfEveryKindLeaveTheirFieldsToTheDefaults)
{
  // Every optional column is present but blank, covering numbers, speeds, flags, options and the
  // pinned unit.
  const CTRoomBook book = Book(ReadCsvRoomBook("Tag,Supply,Family,Max speed,Unit,Supply speed,Exhaust speed,Options,"
                                               "Plenum,Upside down,Supply filter,Room\n"
                                               "A,100,,,,,,,,,,\n",
                                               "rooms.csv"));
  ASSERT_EQ(book.schedule.rooms.size(), 1u);
  const CTScheduleRoom& room = book.schedule.rooms.front();
  EXPECT_FALSE(room.szReadError) << *room.szReadError;
  EXPECT_EQ(room.szTag, "A");
  EXPECT_FALSE(room.inputs.MaxSpeed);
  EXPECT_FALSE(room.inputs.Family);
  EXPECT_FALSE(room.inputs.Plenum);
  EXPECT_FALSE(room.inputs.UpsideDown);
  EXPECT_FALSE(room.pinned);
  EXPECT_TRUE(room.options.empty());
}

TEST_F(RoomBookTest, TheTemplateReadsBackAsABookOfNoRoomsWithEveryColumn)
{
  // The template has a header row and no rooms, and it uses only known columns.
  const CTRoomBook csv = Book(ReadCsvRoomBook(RoomBookTemplateCsv(), "template.csv"));
  EXPECT_TRUE(csv.schedule.rooms.empty());
  EXPECT_TRUE(csv.unknownColumns.empty());
  test::TempDir dir;
  // SaveWorkbook gives nothing back on success.
  ASSERT_FALSE(SaveWorkbook(dir.Path() / "template.xlsx", RoomBookTemplate()));
  // LoadRoomBook reads the workbook from its path.
  const CTRoomBook xlsx = Book(LoadRoomBook(dir.Path() / "template.xlsx"));
  EXPECT_TRUE(xlsx.schedule.rooms.empty());
  EXPECT_TRUE(xlsx.unknownColumns.empty());
}

} // namespace
} // namespace aw::schedule
