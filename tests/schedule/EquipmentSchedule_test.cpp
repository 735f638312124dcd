// The equipment schedule of hand-made results: the SFP class beside the SFP,
// and with a climate the columns of each room's year and their totals.

#include "engine/SfpClass.h"
#include "schedule/EquipmentSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace aw::schedule {
namespace {

// Builds a selected room with a BR-500 unit at 0.2 kW. Only the SFP and the optional year vary,
// and a missing year stands for a result computed without a climate.
CTRoomResult Selected(std::string szTag, double Sfp_Wm3s, std::optional<CTRoomYear> year)
{
  CTRoomResult r;
  r.szTag = std::move(szTag);
  r.status = TRoomStatus::Selected;
  r.figures.emplace();
  r.figures->szUnit = "BR-500";
  r.figures->PowerInput_kW = 0.2;
  r.figures->SpecificFanPower_Wm3s = Sfp_Wm3s;
  r.figures->year = std::move(year);
  return r;
}

// Fans cost 0.3 and heat saves 0.1 per kWh, so the net saving is heat * 0.1 − fans * 0.3. For
// example, Year(1000, 200, 300) nets 100 − 60 = 40.
CTRoomYear Year(double heat_kWh, double fans_kWh, double inletHours, bool bHasExchanger = true)
{
  CTRoomYear year;
  year.totals.RecoveredHeat_kWh = heat_kWh;
  year.totals.Fans_kWh = fans_kWh;
  year.totals.FanCost = fans_kWh * 0.3;
  year.totals.HeatCostSaved = heat_kWh * 0.1;
  year.totals.InletHeaterHours = inletHours;
  year.bHasFanPower = true;
  year.bHasExchanger = bHasExchanger;
  return year;
}

// The column of a caption (with its unit), or -1.
int Column(const CTSheet& sheet, const std::string& szHeader)
{
  // Only the header row is searched, and the caption must match exactly, unit included. The sheet
  // must have at least one row.
  const auto& header = sheet.rows.front();
  for (std::size_t c = 0; c < header.size(); ++c)
    if (header[c].szText == szHeader)
      return static_cast<int>(c);
  return -1;
}

double NumberAt(const CTSheet& sheet, std::size_t row, int column)
{
  // A cell with no number reads as -1. A column of -1 casts to the largest size_t, so at() throws.
  return sheet.rows.at(row).at(static_cast<std::size_t>(column)).number.value_or(-1);
}

TEST(EquipmentSchedule, TheSfpClassStandsBesideTheSfp)
{
  // Row 0 is the header, so room A is row 1 and room B is row 2.
  const CTSheet sheet = EquipmentSchedule({Selected("A", 760, std::nullopt), Selected("B", 300, std::nullopt)}, {});
  const int sfp = Column(sheet, "SFP [W/(m³/s)]");
  const int sfpClass = Column(sheet, "SFP class");
  ASSERT_GE(sfp, 0);
  ASSERT_EQ(sfpClass, sfp + 1) << "a class has no unit in brackets";
  EXPECT_EQ(NumberAt(sheet, 1, sfpClass), SfpClassOf(760));
  // An SFP of 300 falls in class 0.
  EXPECT_EQ(NumberAt(sheet, 2, sfpClass), 0);
  EXPECT_EQ(Column(sheet, "Recovered heat [kWh/a]"), -1) << "no year without a climate";
}

TEST(EquipmentSchedule, EachRoomsYearHasItsColumnsAndTheEnergiesAddUp)
{
  CTRoomResult notRead;
  notRead.szTag = "X";
  notRead.szReadError = "rooms.csv: row 4, column \"Supply\": expected a number";
  // The unreadable room still takes row 2, which puts M on row 3 and the totals on the last row.
  const CTSheet sheet = EquipmentSchedule({Selected("A", 500, Year(1000, 200, 300)), notRead,
                                           Selected("M", 500, Year(0, 150, 600, false))},
                                          {});
  const int heat = Column(sheet, "Recovered heat [kWh/a]");
  const int fans = Column(sheet, "Fans [kWh/a]");
  const int hours = Column(sheet, "Hours with the inlet heater on [h/a]");
  const int net = Column(sheet, "Net saving per year");
  ASSERT_GE(std::min({heat, fans, hours, net}), 0);
  const std::size_t totals = sheet.rows.size() - 1;
  EXPECT_EQ(NumberAt(sheet, 1, heat), 1000);
  // 1000 * 0.1 − 200 * 0.3 = 40.
  EXPECT_EQ(NumberAt(sheet, 1, net), 100 - 60);
  EXPECT_FALSE(sheet.rows[3][static_cast<std::size_t>(heat)].number) << "a unit without exchanger recovers nothing";
  EXPECT_FALSE(sheet.rows[3][static_cast<std::size_t>(net)].number);
  EXPECT_EQ(NumberAt(sheet, 3, fans), 150) << "but its fans are counted";
  // 200 + 150 = 350. The heat total stays 1000 because M, which has no exchanger, adds nothing.
  EXPECT_EQ(NumberAt(sheet, totals, fans), 350);
  EXPECT_EQ(NumberAt(sheet, totals, heat), 1000);
  EXPECT_FALSE(sheet.rows[totals][static_cast<std::size_t>(hours)].number) << "hours of different units do not add up";
  // Every row has as many cells as the header, including the unreadable room's row and the totals
  // row.
  for (const auto& row : sheet.rows)
    EXPECT_EQ(row.size(), sheet.rows.front().size());
}

} // namespace
} // namespace aw::schedule
