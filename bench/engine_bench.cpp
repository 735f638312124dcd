// The recalculation chain of one input change: required airflows, the unit
// search over a family (three plenum runs) and the cooling and heating
// results of the first solution. On a catalogue of the demonstration
// catalogue's size (15 units, 5 per family) and on one 100 times larger, to
// show that the cost grows at most linearly with the number of units.

#include "../tests/engine/EngineCatalogue.h"

#include "engine/SelectionModel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace aw {
namespace {

void BM_InputChange(benchmark::State& state)
{
  const int perFamily = static_cast<int>(state.range(0));
  const int family = static_cast<int>(state.range(1));
  test::EngineCatalogue db{test::BuildCatalogue(test::GeneratedUnits(perFamily))};
  if (!db.Connected()) {
    state.SkipWithError("the catalogue does not load");
    return;
  }
  CTSelectionModel model(&db.factory);
  model.SetFamily(family);
  model.TotalSupplyClick(true);
  int step = 0;
  int solutions = 0;
  for (auto _ : state) {
    // Alternating requirements, so that every change recalculates in full.
    model.TotalSupply().SetVal(step++ % 2 ? 80 : 90); // l/s
    model.CapacityCallBack();
    solutions = static_cast<int>(model.Solutions().size());
    if (!model.CoolingResults().bComputed || !model.HeatingResults().bComputed) {
      state.SkipWithError("no complete results");
      break;
    }
    benchmark::DoNotOptimize(model.HeatingResults().States.SA.DBT);
  }
  state.counters["units"] = 3.0 * perFamily;
  state.counters["solutions"] = solutions;
}

// Units per family (5: the demonstration size; 500: 100 times larger) and family.
BENCHMARK(BM_InputChange)
  ->ArgNames({"perFamily", "family"})
  ->Args({5, 0})
  ->Args({5, 1})
  ->Args({5, 2})
  ->Args({500, 0})
  ->Args({500, 1})
  ->Args({500, 2})
  ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace aw

BENCHMARK_MAIN();
