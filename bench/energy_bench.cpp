// One annual run from an hourly weather file: reading and binning the file,
// the bins through the picked unit's performance model, and an input change
// with the Annual Energy page shown (the selection's recalculation and the
// year), on the engine's small catalogue.

#include "../tests/engine/EngineCatalogue.h"

#include "energy/AnnualEnergy.h"
#include "energy/ClimateFiles.h"
#include "engine/SelectionModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>

namespace aw {
namespace {

// A year of hourly records: a seasonal and a daily swing, humid winters.
const std::string& WeatherFile()
{
  static const std::string text = [] {
    std::ostringstream out;
    out << "LOCATION,Benchville,,Nowhere,Generated,000000,48.0,11.0,1.0,520.0\n"
           "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
           "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,generated\nCOMMENTS 2,\n"
           "DATA PERIODS,1,1,Data,Monday, 1/ 1,12/31\n";
    for (int i = 0; i < 8760; ++i) {
      const double t = 9 - 10 * std::cos(2 * M_PI * i / 8760) - 4 * std::cos(2 * M_PI * (i % 24 - 3) / 24);
      out << "2001,1,1," << i % 24 + 1 << ",60,?9?9," << t << "," << t - 4 << ",75,95000";
      for (int k = 10; k < 35; ++k)
        out << ",0";
      out << "\n";
    }
    return out.str();
  }();
  return text;
}

energy::CTOperatingSchedule Office()
{
  energy::CTOperatingSchedule s;
  s.HoursPerDay = 12;
  s.DaysPerWeek = 5;
  s.OffShare = 0.3;
  return s;
}

void BM_ReadAndBinWeatherFile(benchmark::State& state)
{
  std::size_t bins = 0;
  for (auto _ : state) {
    const energy::CTClimate climate = energy::ReadEpw(WeatherFile(), "bench.epw");
    bins = energy::ClimateBins(climate, Office()).size();
    benchmark::DoNotOptimize(bins);
  }
  state.counters["bins"] = double(bins);
}
BENCHMARK(BM_ReadAndBinWeatherFile)->Unit(benchmark::kMillisecond);

class Selection
{
public:
  test::EngineCatalogue db{test::BuildCatalogue(test::SmallCatalogueUnits())};
  CTSelectionModel model{&db.factory};
  energy::CTClimate climate = energy::ReadEpw(WeatherFile(), "bench.epw");
};

void BM_BinsThroughTheModel(benchmark::State& state)
{
  Selection s;
  const std::optional<energy::CTEnergyUnit> unit = energy::EnergyUnitOf(s.model);
  if (!unit) {
    state.SkipWithError("no unit picked");
    return;
  }
  const std::vector<energy::CTClimateBin> bins = energy::ClimateBins(s.climate, Office());
  for (auto _ : state)
    benchmark::DoNotOptimize(energy::RunAnnualEnergy(*unit, bins, {}, Office().OffShare).totals.RecoveredHeat_kWh);
  state.counters["bins"] = double(bins.size());
}
BENCHMARK(BM_BinsThroughTheModel)->Unit(benchmark::kMillisecond);

// What the window does on an input change while the page is shown.
void BM_InputChangeWithTheYearShown(benchmark::State& state)
{
  Selection s;
  s.model.TotalSupplyClick(true);
  int step = 0;
  for (auto _ : state) {
    s.model.TotalSupply().SetVal(step++ % 2 ? 80 : 90); // l/s
    s.model.CapacityCallBack();
    const auto year = energy::RunAnnualEnergy(s.model, s.climate, Office(), {});
    if (!year) {
      state.SkipWithError("no unit picked");
      break;
    }
    benchmark::DoNotOptimize(year->totals.NetSaved());
  }
}
BENCHMARK(BM_InputChangeWithTheYearShown)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace aw

BENCHMARK_MAIN();
