// A schedule run on the small engine catalogue: every family with automatic
// and pinned solutions, the defaults that fill what a room leaves empty,
// rooms that cannot be served, and results that do not depend on the order
// of the rooms.

#include "../engine/EngineCatalogue.h"

#include "energy/AnnualEnergy.h"
#include "engine/SelectionModel.h"
#include "schedule/ScheduleRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace aw::schedule {
namespace {

CTScheduleRoom Room(std::string szTag, int nFamily, double supply_ls)
{
  CTScheduleRoom room;
  room.szTag = std::move(szTag);
  room.inputs.Family = nFamily;
  room.inputs.TotalSupply_ls = supply_ls;
  return room;
}

class ScheduleRunTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(db.Connected()); }

  // A building of every family, with persons, surfaces and total airflows, some rooms pinned.
  CTSchedule Building()
  {
    CTSchedule s;
    s.szProjectName = "School";
    s.defaults.Altitude_m = 300;
    s.defaults.Heating.AmbientDBT_C = -5;
    s.rooms.push_back(Room("B1", 0, 60));
    s.rooms.push_back(Room("B2", 0, 80));
    s.rooms.back().inputs.SupplyFilter = 2;
    s.rooms.back().inputs.Plenum = 1;
    s.rooms.push_back(Room("D1", 1, 90));
    s.rooms.push_back(Room("M1", 2, 150));
    CTScheduleRoom persons = Room("P1", 0, 0);
    persons.inputs.TotalSupply_ls.reset();
    persons.inputs.Persons = 25;
    persons.inputs.AirflowPerPerson_ls = 4;
    s.rooms.push_back(persons);
    CTScheduleRoom pinned = Room("B3", 0, 100);
    pinned.pinned = LastSolution(pinned.inputs);
    s.rooms.push_back(pinned);
    return s;
  }

  // The last solution offered for the inputs (not the one picked by default).
  CTPinnedSolution LastSolution(const CTRoomInputs& inputs)
  {
    CTSelectionModel model(&db.factory);
    ApplyRoomInputs(model, inputs);
    EXPECT_GT(static_cast<int>(model.Solutions().size()), 1);
    model.Pick(static_cast<int>(model.Solutions().size()) - 1);
    return PickedSolution(model).value_or(CTPinnedSolution{});
  }

  // A heating, a neutral and a cooling bin; an extra investment for the payback.
  static CTScheduleYear ThreeBins()
  {
    CTScheduleYear year;
    year.bins = {{-5, 0.002, 800, 200}, {21, 0.008, 1500, 500}, {30, 0.012, 400, 100}};
    year.settings.ExtraInvestment = 1000;
    year.OffShare = 0.5;
    return year;
  }

  test::EngineCatalogue db{test::BuildCatalogue(test::SmallCatalogueUnits())};
  CTScheduleRunner runner{&db.factory};
};

TEST_F(ScheduleRunTest, EveryRoomIsSelectedAsTheSelectionModelSelectsIt)
{
  const CTSchedule s = Building();
  const std::vector<CTRoomResult> results = runner.Run(s);
  ASSERT_EQ(results.size(), s.rooms.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    const CTRoomResult& r = results[i];
    ASSERT_EQ(r.status, TRoomStatus::Selected) << r.szTag << " " << (r.message ? r.message->nMsgNo : 0);
    ASSERT_TRUE(r.figures);
    // The same inputs on a model of its own give the same unit and airflows.
    CTSelectionModel model(&db.factory);
    ApplyRoomInputs(model, DefaultedInputs(s.rooms[i].inputs, s.defaults));
    if (s.rooms[i].pinned)
      model.Pick(PinnedRow(model, *s.rooms[i].pinned));
    EXPECT_EQ(PickedSolution(model)->szUnit, r.figures->szUnit) << r.szTag;
    EXPECT_DOUBLE_EQ(model.Figures().RequiredSupply_ls, r.figures->RequiredSupply_ls) << r.szTag;
    EXPECT_DOUBLE_EQ(model.Altitude().GetVal(), 300) << "the project's altitude fills the room's";
    EXPECT_DOUBLE_EQ(model.Heating().AmbientDBT().GetVal(), -5);
  }
  EXPECT_DOUBLE_EQ(results[4].figures->RequiredSupply_ls, 100) << "25 persons × 4 l/s";
  const CTPinnedSolution& pin = *s.rooms[5].pinned;
  EXPECT_EQ(results[5].figures->szUnit, pin.szUnit) << "the pinned unit, not the first offered";
  EXPECT_EQ(results[5].figures->szSupplySpeed, pin.szSupplySpeed);
  EXPECT_EQ(results[5].figures->szExhaustSpeed, pin.szExhaustSpeed);
  EXPECT_EQ(results[1].figures->szUnit, "BR-500") << "only BR-500 has filters and plenums";
  EXPECT_FALSE(results[3].figures->CoolingTemperatureEff_pct) << "Pelmar-MF has no exchanger";
  EXPECT_TRUE(results[2].figures->CoolingSensible_kW) << "Dorsa has a coil";
}

TEST_F(ScheduleRunTest, ShufflingTheRoomsChangesNoRoomsResult)
{
  runner.SetYear(ThreeBins()); // the years too
  CTSchedule s = Building();
  auto byTag = [&](const CTSchedule& schedule) {
    std::map<std::string, CTEquipmentFigures> figures;
    for (const CTRoomResult& r : runner.Run(schedule))
      figures[r.szTag] = r.figures.value_or(CTEquipmentFigures{});
    return figures;
  };
  const auto first = byTag(s);
  std::mt19937 random(33);
  for (int round = 0; round < 3; ++round) {
    std::shuffle(s.rooms.begin(), s.rooms.end(), random);
    EXPECT_EQ(byTag(s), first) << "round " << round;
  }
}

// The run reuses one model: a room that sets every input leaves nothing behind for the next.
TEST_F(ScheduleRunTest, ARoomAfterABusyOneIsWhatItIsAlone)
{
  CTScheduleRoom busy = Room("busy", 0, 0);
  CTRoomInputs& in = busy.inputs;
  in.TotalSupply_ls.reset();
  in.Persons = 30;
  in.AirflowPerPerson_ls = 3;
  in.TotalExhaust_ls = 70;
  in.Altitude_m = 1500;
  in.EspSupply_Pa = 90;
  in.EspExhaust_Pa = 3000; // held to its range: a notice
  in.SupplyFilter = 3;
  in.ExhaustFilter = 2;
  in.Plenum = 2;
  in.UpsideDown = true;
  in.MaxSpeed = "Medium";
  in.Cooling.RoomDBT_C = 24;
  in.Cooling.AmbientRH_pct = 70;
  in.Heating.AmbientDBT_C = -15;
  in.Heating.InletHeater_kW = 1.5;
  in.SupplyTemp_C = 25;
  in.SupplyHeater_kW = 2;
  busy.options.push_back({"FLT-F6", 1});
  CTRoomInputs defaults;
  for (const CTScheduleRoom& plain : {Room("brisa", 0, 80), Room("dorsa", 1, 90), Room("pelmar", 2, 150)}) {
    SCOPED_TRACE(plain.szTag);
    CTSchedule s;
    s.rooms = {busy, plain, busy};
    const std::vector<CTRoomResult> r = runner.Run(s);
    const CTRoomResult alone = runner.RunRoom(plain, defaults);
    const CTRoomResult busyAlone = runner.RunRoom(busy, defaults);
    ASSERT_EQ(r[1].status, TRoomStatus::Selected);
    EXPECT_EQ(r[1].figures, alone.figures);
    EXPECT_TRUE(r[1].notices.empty());
    ASSERT_EQ(r[0].status, busyAlone.status);
    EXPECT_EQ(r[0].figures, busyAlone.figures);
    EXPECT_EQ(r[2].figures, busyAlone.figures) << "and the busy room after a plain one";
    EXPECT_EQ(r[2].notices.size(), busyAlone.notices.size());
    EXPECT_FALSE(busyAlone.notices.empty());
  }
}

TEST_F(ScheduleRunTest, WithAClimateEachRoomsYearIsItsUnitsAndTheBuildingsTheirSum)
{
  const CTScheduleYear year = ThreeBins();
  runner.SetYear(year);
  const CTSchedule s = Building();
  const std::vector<CTRoomResult> results = runner.Run(s);
  std::vector<energy::CTEnergyTotals> years;
  double heat = 0, hours = 0;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const CTRoomResult& r = results[i];
    ASSERT_TRUE(r.figures && r.figures->year) << r.szTag;
    CTSelectionModel model(&db.factory);
    ApplyRoomInputs(model, DefaultedInputs(s.rooms[i].inputs, s.defaults));
    if (s.rooms[i].pinned)
      model.Pick(PinnedRow(model, *s.rooms[i].pinned));
    const energy::CTAnnualEnergy expected =
      energy::RunAnnualEnergy(*energy::EnergyUnitOf(model), year.bins, year.settings, year.OffShare);
    EXPECT_EQ(r.figures->year->totals, expected.totals) << r.szTag;
    EXPECT_EQ(r.figures->year->bHasExchanger, expected.bHasExchanger) << r.szTag;
    heat += expected.totals.RecoveredHeat_kWh;
    hours = std::max(hours, expected.totals.InletHeaterHours);
    years.push_back(expected.totals);
  }
  EXPECT_FALSE(results[3].figures->year->bHasExchanger) << "Pelmar-MF";
  const std::optional<energy::CTEnergyTotals> building = BuildingYear(results, year.settings);
  ASSERT_TRUE(building);
  EXPECT_GT(heat, 0);
  EXPECT_NEAR(building->RecoveredHeat_kWh, heat, 1e-9 * heat);
  EXPECT_DOUBLE_EQ(building->InletHeaterHours, hours) << "the unit that heats longest, not a sum of hours";
  ASSERT_TRUE(building->Payback_a);
  EXPECT_NEAR(*building->Payback_a, 1000.0 * 6 / building->NetSaved(), 1e-9) << "one extra investment per unit";
  EXPECT_FALSE(BuildingYear({}, year.settings));
}

TEST_F(ScheduleRunTest, RoomsThatCannotBeServedSayWhyAndCostNoOther)
{
  CTSchedule s;
  s.rooms.push_back(Room("esp", 0, 80));
  s.rooms.back().inputs.EspSupply_Pa = 340; // beyond every fan
  s.rooms.push_back(Room("gone", 0, 80));
  s.rooms.back().pinned = CTPinnedSolution{"BR-999", "High", "High"};
  s.rooms.push_back(Room("speed", 0, 80));
  s.rooms.back().inputs.MaxSpeed = "Turbo";
  s.rooms.push_back(Room("option", 0, 80));
  s.rooms.back().options.push_back({"NO-SUCH-OPTION", 1});
  s.rooms.push_back(Room("unread", 0, 80));
  s.rooms.back().szReadError = "rooms.csv: row 7, column Supply: expected a number";
  s.rooms.push_back(Room("fine", 0, 80));
  s.rooms.back().inputs.SupplyFilter = 1;
  s.rooms.back().options.push_back({"FLT-F6", 1});
  const std::vector<CTRoomResult> r = runner.Run(s);
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].status, TRoomStatus::NoSolution);
  ASSERT_TRUE(r[0].message);
  EXPECT_EQ(r[1].message->nMsgNo, kMsgPinnedSolutionNotOffered);
  EXPECT_EQ(r[1].message->params.at(0), "BR-999, High");
  EXPECT_EQ(r[2].message->nMsgNo, kMsgUnknownSpeedType);
  EXPECT_EQ(r[2].message->params.at(1), "Low|Medium|High");
  EXPECT_EQ(r[3].message->nMsgNo, kMsgUnknownOption);
  EXPECT_EQ(r[4].status, TRoomStatus::NotRead);
  EXPECT_EQ(r[4].szReadError, s.rooms[4].szReadError);
  ASSERT_EQ(r[5].status, TRoomStatus::Selected);
  const auto& options = r[5].figures->usedOptions;
  EXPECT_TRUE(std::any_of(options.begin(), options.end(), [](const CTRoomOption& o) { return o.szName == "FLT-F6"; }));
}

TEST_F(ScheduleRunTest, AValueBeyondItsRangeIsANoticeOfItsRoom)
{
  CTSchedule s;
  s.rooms.push_back(Room("R1", 0, 80));
  s.rooms.back().inputs.EspSupply_Pa = 900; // the input ends at 350 Pa
  s.rooms.push_back(Room("R2", 0, 80));
  const std::vector<CTRoomResult> r = runner.Run(s);
  ASSERT_EQ(r[0].notices.size(), 1u);
  EXPECT_EQ(r[0].notices[0].nMsgNo, kMsgInputLimited);
  EXPECT_TRUE(r[1].notices.empty());
}

TEST_F(ScheduleRunTest, DefaultsFillOnlyTheFieldsARoomLeavesEmpty)
{
  CTRoomInputs defaults;
  defaults.Family = 1;
  defaults.Altitude_m = 500;
  defaults.EspSupply_Pa = 80;
  defaults.TotalSupply_ls = 300; // the airflow requirement is never defaulted
  CTRoomInputs room;
  room.Altitude_m = 100;
  room.Persons = 10;
  const CTRoomInputs in = DefaultedInputs(room, defaults);
  EXPECT_EQ(in.Family, 1);
  EXPECT_EQ(in.Altitude_m, 100);
  EXPECT_EQ(in.EspSupply_Pa, 80);
  EXPECT_FALSE(in.TotalSupply_ls);
  EXPECT_FALSE(in.AreaPerPerson_m2) << "a persons requirement keeps area and surface absent";
}

} // namespace
} // namespace aw::schedule
