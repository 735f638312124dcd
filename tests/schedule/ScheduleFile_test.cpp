// The schedule file: what is written reads back equal, the file is replaced
// in one step, and every way a file can be wrong is one line that says where.

#include "schedule/ScheduleFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace aw::schedule {
namespace {

CTSchedule Sample()
{
  // The sample covers text outside ASCII, nested heating and cooling fields, an option, a pinned
  // solution and a room that carries a read error.
  CTSchedule s;
  s.szProjectName = "Schule Süd";
  s.defaults.Altitude_m = 420;
  s.defaults.Cooling.AmbientDBT_C = 33;
  s.defaults.Cooling.AmbientRH_pct = 45;
  CTScheduleRoom a;
  a.szTag = "A1";
  a.szName = "Klasse 1a";
  a.szNote = "Südseite";
  a.inputs.Family = 0;
  a.inputs.Persons = 28;
  a.inputs.AirflowPerPerson_ls = 7.5;
  a.inputs.SupplyFilter = 2;
  a.inputs.Plenum = 1;
  a.inputs.UpsideDown = true;
  a.inputs.MaxSpeed = "Medium";
  a.inputs.Heating.InletHeater_kW = 2;
  a.inputs.SupplyTemp_C = 18;
  a.options = {{"HTR-2", 2}};
  a.pinned = CTPinnedSolution{"BR-500", "High", "Medium"};
  CTScheduleRoom b;
  b.szTag = "M1";
  b.inputs.Family = 2;
  b.inputs.TotalSupply_ls = 150.5;
  b.inputs.Cooling.Discharge_C = 16;
  CTScheduleRoom c;
  c.szTag = "R3";
  c.szReadError = "rooms.csv: row 4, column Supply: expected a number";
  s.rooms = {a, b, c};
  return s;
}

CTSchedule Read(const std::string& text)
{
  auto read = ReadScheduleText(text, "s.awrs");
  // The streamed message is built only when the expectation fails, so std::get of the string is
  // reached only then.
  EXPECT_TRUE(std::holds_alternative<CTSchedule>(read)) << std::get<std::string>(read);
  return std::holds_alternative<CTSchedule>(read) ? std::get<CTSchedule>(read) : CTSchedule{};
}

std::string Error(const std::string& text)
{
  auto read = ReadScheduleText(text, "s.awrs");
  // "(read)" marks an accepted text; it matches none of the expected prefixes, which all start
  // with "s.awrs".
  return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : "(read)";
}

TEST(ScheduleFile, WhatIsWrittenReadsBackEqual)
{
  const CTSchedule s = Sample();
  const std::string text = ScheduleText(s);
  // The round trip is checked both ways: the value reads back equal, and writing it again gives
  // the same text byte for byte.
  EXPECT_EQ(Read(text), s);
  EXPECT_EQ(ScheduleText(Read(text)), text);
  EXPECT_NE(text.find("\"format\": \"airwright-schedule\""), std::string::npos);
}

TEST(ScheduleFile, SavingReplacesTheFileAndOpeningGivesItBack)
{
  test::TempDir dir;
  const auto file = dir.Path() / "building.awrs";
  // The old content must be replaced in full; SaveScheduleFile gives nothing back on success.
  std::ofstream(file) << "old";
  ASSERT_FALSE(SaveScheduleFile(file, Sample()));
  auto read = LoadScheduleFile(file);
  ASSERT_TRUE(std::holds_alternative<CTSchedule>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<CTSchedule>(read), Sample());
  // Opening a file that does not exist gives an error string.
  EXPECT_TRUE(std::holds_alternative<std::string>(LoadScheduleFile(dir.Path() / "none.awrs")));
}

TEST(ScheduleFile, AWrongFileIsOneLineThatSaysWhere)
{
  // This shared opening is reused by the cases that go wrong inside a room.
  const std::string head = R"({"format": "airwright-schedule", "version": 1, "rooms": [)";
  // Syntax errors are given as file:line:column, counted from 1. In `  "rooms": [,]` the comma is
  // column 13: two spaces, 7 for "rooms", the colon at 10, a space, `[` at 12. In the version
  // line, the number starts at column 14. Errors in meaning give a path of room tag or number,
  // nested object, option number and field instead.
  const struct
  {
    std::string text, expected;
  } cases[] = {
    {"{\n  \"format\": \"airwright-schedule\",\n  \"version\": 1,\n  \"rooms\": [,]\n}", "s.awrs:4:13: "},
    {"", "s.awrs:1:1: "},
    {"{\n  \"version\": 2918293E22918293E2}", "s.awrs:2:14: number overflow"},
    {R"({"format": "other", "version": 1, "rooms": []})", "s.awrs: field format: expected \"airwright-schedule\""},
    {R"({"format": "airwright-schedule", "version": 2, "rooms": []})", "s.awrs: field version: expected 1"},
    {R"({"format": "airwright-schedule", "version": 1})", "s.awrs: field rooms: expected the list of rooms"},
    {head + R"({"tag": "A", "altitude_m": "high"}]})", "s.awrs: room A, field altitude_m: expected a number"},
    {head + R"({"tag": "A", "colour": 3}]})", "s.awrs: room A, field colour: unknown field"},
    {head + R"({"tag": "A", "family": "fan"}]})", "s.awrs: room A, field family: \"fan\" is not one of"},
    {head + R"({"tag": "A", "cooling": {"roomDBT": 20}}]})", "s.awrs: room A, cooling, field roomDBT: unknown field"},
    {head + R"({"tag": "A"}, {"tag": "A"}]})", "s.awrs: room A, field tag: the tag is used by an earlier room"},
    {head + R"({"name": "no tag"}]})", "s.awrs: room 1, field tag: expected the room's tag"},
    {head + R"({"tag": "A", "options": [{"name": "X", "quantity": 0}]}]})",
     "s.awrs: room A, option 1, field quantity: expected a whole number"},
    {head + R"({"tag": "A", "solution": {"supplySpeed": "High"}}]})", "s.awrs: room A, solution, field unit: "},
  };
  for (const auto& c : cases) {
    const std::string error = Error(c.text);
    // Only the prefix must match, so a message may go on after it.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << "\n  gave: " << error;
    // However the file is wrong, the message stays on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

} // namespace
} // namespace aw::schedule
