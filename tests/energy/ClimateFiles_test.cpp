// Weather files and bin tables: generated files with missing values, a leap
// year and damaged lines; the three humidity forms of a bin table; the
// operating schedule; a weather file and the bin table made from it.

#include "energy/ClimateFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace aw::energy {
namespace {

// A weather file of nHours records whose dry bulb follows the hour of the
// year; edit may rewrite record i (0-based) before it is written.
std::string MakeEpw(int nHours, const std::function<void(int, std::vector<std::string>&)>& edit = {})
{
  std::ostringstream out;
  out << "LOCATION,Testville,,Nowhere,Generated,000000,48.0,11.0,1.0,520.0\n"
         "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
         "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,generated\nCOMMENTS 2,\n"
         "DATA PERIODS,1,1,Data,Monday, 1/ 1,12/31\n";
  for (int i = 0; i < nHours; ++i) {
    const double t = -10 + (i % 40);
    std::vector<std::string> f = {"2001", "1", "1", std::to_string(i % 24 + 1), "60", "?9?9",
                                  std::to_string(t), std::to_string(t - 5), "70", "95000"};
    for (int k = 10; k < 35; ++k)
      f.push_back("0");
    if (edit)
      edit(i, f);
    for (std::size_t k = 0; k < f.size(); ++k)
      out << (k ? "," : "") << f[k];
    out << "\n";
  }
  return out.str();
}

std::string ErrorOf(const std::function<void()>& read)
{
  try {
    read();
  } catch (const CTClimateFileError& e) {
    return e.what();
  }
  return "no error";
}

TEST(EpwReader, ReadsAYearWithItsLocationAndFillsMissingValues)
{
  const std::string text = MakeEpw(8760, [](int i, std::vector<std::string>& f) {
    if (i == 100)
      f[6] = "99.9"; // missing dry bulb: between its neighbours
    if (i == 200)
      f[8] = "999"; // missing RH: from the dew point
    if (i == 300) {
      f[7] = "99.9";
      f[8] = "999"; // no humidity at all: between its neighbours
    }
    if (i == 400)
      f[9] = "999999"; // missing pressure: the site's
  });
  const CTClimate climate = ReadEpw(text, "site.epw");
  ASSERT_EQ(climate.hours.size(), 8760u);
  EXPECT_EQ(climate.szName, "Testville, Nowhere");
  EXPECT_EQ(*climate.Elevation_m, 520);
  EXPECT_EQ(climate.hours[100].DryBulb_C, (climate.hours[99].DryBulb_C + climate.hours[101].DryBulb_C) / 2);
  EXPECT_NEAR(climate.hours[300].HumidityRatio,
              (climate.hours[299].HumidityRatio + climate.hours[301].HumidityRatio) / 2, 1e-12);
  // 70 % at t and the dew point t − 5 °C give nearly the same humidity.
  EXPECT_NEAR(climate.hours[200].HumidityRatio, climate.hours[200 - 40].HumidityRatio, 2e-4);
  EXPECT_GT(climate.hours[400].HumidityRatio, 0);
  EXPECT_EQ(climate.hours[25].nHourOfDay, 1);
  EXPECT_EQ(climate.hours[25].nWeekday, 1) << "the second day after a Monday";
}

TEST(EpwReader, ALeapYearHas8784HoursAndOtherCountsAreRefused)
{
  EXPECT_EQ(ReadEpw(MakeEpw(8784), "leap.epw").hours.size(), 8784u);
  for (int n : {8759, 8785, 35040})
    EXPECT_NE(ErrorOf([&] { ReadEpw(MakeEpw(n), "short.epw"); }).find("short.epw:9: " + std::to_string(n)),
              std::string::npos)
      << n;
}

// A damaged file is refused in one line naming file, line and field.
TEST(EpwReader, ADamagedRecordNamesFileLineAndField)
{
  const std::string text = MakeEpw(8760, [](int i, std::vector<std::string>& f) {
    if (i == 41)
      f[6] = "warm";
  });
  EXPECT_EQ(ErrorOf([&] { ReadEpw(text, "bad.epw"); }), "bad.epw:50: field 7 (dry bulb): \"warm\" is no number");
  const std::string truncated = MakeEpw(8760, [](int i, std::vector<std::string>& f) {
    if (i == 0)
      f.resize(7);
  });
  EXPECT_EQ(ErrorOf([&] { ReadEpw(truncated, "cut.epw"); }), "cut.epw:9: field 8 (dew point) is missing");
  EXPECT_EQ(ErrorOf([&] { ReadEpw("hello\n", "x.epw"); }), "x.epw:1: no weather file: the first line is not LOCATION");
}

// The same bins in each humidity form, read at the site's pressure.
TEST(BinTable, EachHumidityFormGivesTheSameHumidityRatio)
{
  const TAir air(500);
  const double x = air.AbsoluteHumidity(60, 12);
  const double wetBulb = air.ConvertDBRH2WB(12, 60);
  const std::string forms[] = {
    "# name: Test\n# source: made here\ndry_bulb_C,hours,rh_pct\n12,100,60\n",
    "dry_bulb_C,hours,wet_bulb_C\n12,100," + std::to_string(wetBulb) + "\n",
    "dry_bulb_C,hours,humidity_ratio_gkg\n12,100," + std::to_string(x * 1000) + "\n",
  };
  for (const std::string& text : forms) {
    SCOPED_TRACE(text);
    const CTClimate climate = ReadBinTable(text, "bins.csv", air);
    ASSERT_EQ(climate.table.size(), 1u);
    EXPECT_NEAR(climate.table[0].HumidityRatio, x, 1e-6);
    EXPECT_EQ(climate.table[0].Hours, 100);
  }
  EXPECT_EQ(ReadBinTable(forms[0], "bins.csv", air).szName, "Test");
  EXPECT_EQ(ReadBinTable(forms[0], "bins.csv", air).szSource, "made here");
  EXPECT_EQ(ReadBinTable(forms[1], "dir/bins.csv", air).szName, "bins");
}

TEST(BinTable, ADamagedRowNamesFileLineAndField)
{
  const TAir air(0);
  const struct { const char* text; const char* error; } cases[] = {
    {"dry_bulb_C,hours,rh\n", "t.csv:1: field 3 (humidity): \"rh\" is none of rh_pct, wet_bulb_C, humidity_ratio_gkg"},
    {"dry_bulb_C,hours,rh_pct\n5,10,50\n6,x,50\n", "t.csv:3: field 2 (hours): \"x\" is no number"},
    {"dry_bulb_C,hours,rh_pct\n5,10,150\n", "t.csv:2: field 3 (humidity): 150 lies outside 0 … 100 %"},
    {"dry_bulb_C,hours,wet_bulb_C\n5,10,7\n", "t.csv:2: field 3 (humidity): the wet bulb 7 lies above the dry bulb"},
    {"dry_bulb_C,hours,rh_pct\n5,10\n", "t.csv:2: 2 fields: a row holds dry bulb, hours and humidity"},
    {"# only a comment\n", "t.csv:1: no header row dry_bulb_C,hours,…"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { ReadBinTable(c.text, "t.csv", air); }), c.error);
}

// Ten hours a day from 7:00 on five days a week, two weeks of holiday.
TEST(OperatingSchedule, SplitsHoursByTimeOfDayWeekdayAndHolidays)
{
  CTOperatingSchedule s;
  s.HoursPerDay = 10;
  s.DaysPerWeek = 5;
  s.HolidayWeeks = 2;
  EXPECT_TRUE(s.Operates(7, 0));
  EXPECT_TRUE(s.Operates(16, 4));
  EXPECT_FALSE(s.Operates(17, 0));
  EXPECT_FALSE(s.Operates(6, 0));
  EXPECT_FALSE(s.Operates(10, 5));
  const CTClimate climate = ReadEpw(MakeEpw(8760), "s.epw");
  double operating = 0, all = 0;
  for (const CTClimateBin& bin : ClimateBins(climate, s)) {
    operating += bin.OperatingHours;
    all += bin.Hours();
  }
  EXPECT_DOUBLE_EQ(all, 8760);
  // 2001 starts on a Monday: 261 weekdays of 10 h, less 2 weeks in 52.
  EXPECT_NEAR(operating, 2610 * 50.0 / 52, 1e-9);
  s.StartHour = 20; // across midnight
  EXPECT_TRUE(s.Operates(23, 0));
  EXPECT_TRUE(s.Operates(5, 0));
  EXPECT_FALSE(s.Operates(6, 0));
  EXPECT_EQ(CTOperatingSchedule{.HoursPerDay = 25}.Invalid(), "hours per day");
}

// A weather file and the bin table written from it give the same bins.
TEST(BinTable, TheTableMadeFromAWeatherFileGivesItsBinsBack)
{
  const CTClimate hourly = ReadEpw(MakeEpw(8760), "w.epw");
  const std::string table = WriteBinTable(hourly, BinTableOf(hourly));
  const CTClimate binned = ReadBinTable(table, "w.csv", TAir(0));
  EXPECT_EQ(binned.szName, hourly.szName);
  CTOperatingSchedule s;
  s.HolidayWeeks = 4;
  s.OffShare = 0.5;
  const std::vector<CTClimateBin> a = ClimateBins(hourly, s), b = ClimateBins(binned, s);
  ASSERT_EQ(a.size(), 40u);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].DryBulb_C, b[i].DryBulb_C);
    EXPECT_NEAR(a[i].HumidityRatio, b[i].HumidityRatio, 1e-15);
    EXPECT_NEAR(a[i].OperatingHours, b[i].OperatingHours, 1e-9);
    EXPECT_NEAR(a[i].OffHours, b[i].OffHours, 1e-9);
  }
}

} // namespace
} // namespace aw::energy
