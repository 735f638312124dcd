// The year of a picked unit on the small engine catalogue: bins run through
// the performance model, the neutral band, the summer bypass, bins outside
// the unit's range and the totals with prices.

#include "engine/EngineCatalogue.h"

#include "energy/AnnualEnergy.h"
#include "engine/SelectionModel.h"

#include <gtest/gtest.h>

namespace aw::energy {
namespace {

class AnnualEnergyTest : public ::testing::Test
{
protected:
  test::EngineCatalogue db{test::BuildCatalogue(test::SmallCatalogueUnits())};
  std::unique_ptr<CTSelectionModel> model;
  CTEnergyUnit unit;

  void SetUp() override
  {
    ASSERT_TRUE(db.Connected());
    model = std::make_unique<CTSelectionModel>(&db.factory);
    ASSERT_TRUE(model->CurrentBrisa());
    unit = *EnergyUnitOf(*model);
    unit.FanPower_kW = 0.2;
  }
  CTClimateBin Bin(double t, double x, double operating, double off = 0) const { return {t, x, operating, off}; }
  CTEnergyBin RunOne(const CTClimateBin& bin, const CTEnergySettings& s = {}, double offShare = 0) const
  {
    return RunAnnualEnergy(unit, {bin}, s, offShare).bins.at(0);
  }
};

// The recovery of a bin is m·Δh between the air entering the exchanger and
// the air leaving it, the engine's latent plus sensible savings.
TEST_F(AnnualEnergyTest, EachBinConservesEnergyAcrossTheExchanger)
{
  Cls_Brisa& brisa = *unit.pUnit;
  for (const CTClimateBin& climate : {Bin(-20, 0.0006, 10), Bin(10, 0.004, 10), Bin(33, 0.016, 10)}) {
    SCOPED_TRACE(climate.DryBulb_C);
    const CTEnergyBin bin = RunOne(climate);
    ASSERT_EQ(bin.nCode, 0);
    const AWPsychroSet& P = bin.States;
    const double m = unit.SupplyAir * unit.Air.DryAirDensity(P.CI.DBT) / 3600;
    const bool heating = bin.mode == TEnergyMode::Heating;
    EXPECT_NEAR(bin.Recovery_kW, m * (heating ? P.CI.e - P.VI.e : P.VI.e - P.CI.e), 1e-9);
    double latent = 0, sensible = 0;
    if (heating)
      brisa.CalcHeatSavings(P, unit.SupplyAir, unit.Air, latent, sensible);
    else
      brisa.CalcCoolSavings(P, unit.SupplyAir, unit.Air, latent, sensible);
    EXPECT_NEAR(bin.Recovery_kW, latent + sensible, 1e-9);
    EXPECT_GT(bin.Recovery_kW, 0);
    EXPECT_NEAR(heating ? bin.RecoveredHeat_kWh : bin.RecoveredCooling_kWh, bin.Recovery_kW * 10, 1e-9);
  }
}

// Heating at 10 °C, neutral at 23 °C, cooling at 30 °C, worked out from the
// fixture's efficiencies (80 % temperature, 65 % heating and 60 % cooling
// enthalpy) without the model's states.
TEST_F(AnnualEnergyTest, AThreeBinClimateByHand)
{
  const TAir& air = unit.Air;
  const double xRoomHeat = air.AbsoluteHumidity(unit.Heating.IndoorRH, 20);
  const double xRoomCool = air.AbsoluteHumidity(unit.Cooling.IndoorRH, 27);
  ASSERT_EQ(unit.Heating.IndoorDBT, 20);
  ASSERT_EQ(unit.Cooling.IndoorDBT, 27);
  const double m = unit.SupplyAir / 3600; // m³/s; × dry-air density at the exchanger's outlet
  const double heat_kW = m * air.DryAirDensity(10 + 0.8 * (20 - 10)) * 0.65 *
                         (air.Enthalpy(xRoomHeat, 20) - air.Enthalpy(0.004, 10));
  const double cool_kW = m * air.DryAirDensity(30 - 0.8 * (30 - 27)) * 0.60 *
                         (air.Enthalpy(0.015, 30) - air.Enthalpy(xRoomCool, 27));

  unit.FanPower_kW = 0.02;
  CTEnergySettings prices;
  prices.ExtraInvestment = 100;
  const CTAnnualEnergy year =
    RunAnnualEnergy(unit, {Bin(10, 0.004, 100), Bin(23, 0.008, 200), Bin(30, 0.015, 50)}, prices, 0);
  const CTEnergyTotals& t = year.totals;
  EXPECT_NEAR(t.RecoveredHeat_kWh, heat_kW * 100, 1e-6);
  EXPECT_NEAR(t.RecoveredCooling_kWh, cool_kW * 50, 1e-6);
  EXPECT_EQ(t.InletHeater_kWh, 0);
  EXPECT_NEAR(t.Fans_kWh, 0.02 * 350, 1e-9);
  // Sensible: the air leaves the exchanger at 18 °C of the 10 … 20 °C it could gain.
  EXPECT_NEAR(*t.AnnualEfficiency_pct, 80, 1e-6);
  EXPECT_EQ(*t.LowestBin_C, 10);
  const double net = heat_kW * 100 * 0.10 + cool_kW * 50 * 0.30 / 3 - 7 * 0.30;
  ASSERT_GT(net, 0);
  EXPECT_NEAR(t.NetSaved(), net, 1e-6);
  EXPECT_NEAR(t.Co2Saved_kg, heat_kW * 100 * 0.20 + (cool_kW * 50 / 3 - 7) * 0.40, 1e-6);
  ASSERT_TRUE(t.Payback_a);
  EXPECT_NEAR(*t.Payback_a, 100 / net, 1e-6);
}

// Between the heating and the cooling room temperatures only the fans count.
TEST_F(AnnualEnergyTest, TheNeutralBandRecoversNothing)
{
  for (double t : {20.0, 23.5, 27.0}) {
    const CTEnergyBin bin = RunOne(Bin(t, 0.008, 10));
    EXPECT_EQ(bin.mode, TEnergyMode::Neutral) << t;
    EXPECT_EQ(bin.RecoveredHeat_kWh + bin.RecoveredCooling_kWh + bin.InletHeater_kWh, 0) << t;
    EXPECT_NEAR(bin.Fans_kWh, 2, 1e-12) << t;
  }
}

// Hot, dry outdoor air below the room's enthalpy: the exchanger would add load.
TEST_F(AnnualEnergyTest, ASummerBinThatWouldAddLoadIsBypassedOrCountedNegative)
{
  CTEnergySettings s;
  const CTEnergyBin bypassed = RunOne(Bin(30, 0.004, 10), s);
  ASSERT_LT(bypassed.Recovery_kW, 0);
  EXPECT_TRUE(bypassed.bBypassed);
  EXPECT_EQ(bypassed.RecoveredCooling_kWh, 0);
  s.bSummerBypass = false;
  const CTEnergyBin counted = RunOne(Bin(30, 0.004, 10), s);
  EXPECT_FALSE(counted.bBypassed);
  EXPECT_NEAR(counted.RecoveredCooling_kWh, counted.Recovery_kW * 10, 1e-9);
  EXPECT_LT(counted.RecoveredCooling_kWh, 0);
}

// A bin the unit cannot run counts no energy and its hours are listed; so
// do off hours whose reduced airflow lies below the unit's range.
TEST_F(AnnualEnergyTest, HoursOutsideTheUnitsRangeCountNoEnergy)
{
  const CTEnergyBin hot = RunOne(Bin(45, 0.010, 10, 5), {}, 1);
  EXPECT_NE(hot.nCode, 0);
  EXPECT_EQ(hot.OutsideRangeHours, 15);
  EXPECT_EQ(hot.Fans_kWh + hot.RecoveredCooling_kWh + hot.InletHeater_kWh, 0);

  // Half the airflow (180 m³/h) still runs, at an eighth of the fan power;
  // a fifth (72 m³/h) lies below the unit's 100 m³/h.
  const CTEnergyBin half = RunOne(Bin(10, 0.004, 10, 20), {}, 0.5);
  EXPECT_EQ(half.OutsideRangeHours, 0);
  EXPECT_NEAR(half.Fans_kWh, 0.2 * 10 + 0.2 * 0.125 * 20, 1e-12);
  const CTEnergyBin fifth = RunOne(Bin(10, 0.004, 10, 20), {}, 0.2);
  EXPECT_EQ(fifth.OutsideRangeHours, 20);
  EXPECT_NEAR(fifth.RecoveredHeat_kWh, fifth.Recovery_kW * 10, 1e-9);
  const CTAnnualEnergy year = RunAnnualEnergy(unit, {Bin(10, 0.004, 10, 20)}, {}, 0.2);
  EXPECT_EQ(year.totals.OutsideRangeHours, 20);
}

// Frost: below the exchanger's limit the inlet heater warms the outdoor air;
// its hours and energy are counted, and the coldest bin is named.
TEST_F(AnnualEnergyTest, TheInletHeaterCountsFrostHoursAndEnergy)
{
  const CTAnnualEnergy year = RunAnnualEnergy(unit, {Bin(-20, 0.0006, 30), Bin(10, 0.004, 100)}, {}, 0);
  const CTEnergyBin& cold = year.bins[0];
  EXPECT_GT(cold.States.VI.DBT, cold.States.OA.DBT);
  const double m = unit.SupplyAir * unit.Air.DryAirDensity(cold.States.OA.DBT) / 3600;
  EXPECT_NEAR(year.totals.InletHeater_kWh, 30 * m * (cold.States.VI.e - cold.States.OA.e), 0.05 * 30);
  EXPECT_EQ(year.totals.InletHeaterHours, 30);
  EXPECT_EQ(*year.totals.LowestBin_C, -20);
}

} // namespace
} // namespace aw::energy
