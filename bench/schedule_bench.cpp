// A building of 1,000 rooms on a catalogue of the demonstration catalogue's
// size (15 units, 5 per family) and on the demonstration catalogue itself:
// the selection of every room, the .xlsx equipment schedule of the results,
// and the memory the results keep per room (the counter "bytes_per_room",
// from the allocator's statistics).

#include "../tests/engine/EngineCatalogue.h"

#include "db/MemDB.h"
#include "db/ResDB.h"
#include "engine/BrisaRatioCorr.h"
#include "engine/EngineFactory.h"
#include "foundation/LZSS.h"

#include "schedule/EquipmentSchedule.h"
#include "schedule/ScheduleRun.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <string>
#include <vector>

namespace aw::schedule {
namespace {

// Fifteen units, five for each of three families. The largest airflow rises by 300 m³/h per index
// and the smallest is a quarter of it: index 2 gives 900 and 225 m³/h. The two flags after the
// airflows are set only for the Brisa family.
std::vector<test::UnitRating> Units()
{
  std::vector<test::UnitRating> units;
  for (int family : {Cls_BrisaData::kFamilyBrisa, Cls_BrisaData::kFamilyDorsa, Cls_BrisaData::kFamilyPelmarMF})
    for (int i = 0; i < 5; ++i) {
      const double maxAirflow = 300 + 300 * i; // m³/h
      units.push_back({"U" + std::to_string(family) + "-" + std::to_string(i), family, maxAirflow / 4, maxAirflow,
                       family == Cls_BrisaData::kFamilyBrisa, family == Cls_BrisaData::kFamilyBrisa, true});
    }
  return units;
}

// Rooms of every family with airflows between 40 and 300 l/s, some by persons.
CTSchedule Building(int nRooms)
{
  CTSchedule s;
  // Room i takes family i % 3. Every fourth room is sized by persons (10 to 29), the rest by
  // supply airflow 40 + (i * 37) % 260, which is 40 to 299 l/s: room 0 gets 10 persons, room 1
  // gets 77 l/s.
  for (int i = 0; i < nRooms; ++i) {
    CTScheduleRoom room;
    room.szTag = "R" + std::to_string(i + 1);
    room.szName = "Room " + std::to_string(i + 1);
    room.inputs.Family = i % 3;
    if (i % 4 == 0) {
      room.inputs.Persons = 10 + i % 20;
    } else {
      room.inputs.TotalSupply_ls = 40 + (i * 37) % 260;
    }
    s.rooms.push_back(std::move(room));
  }
  return s;
}

struct Fixture
{
  test::EngineCatalogue db{test::BuildCatalogue(Units())};
  CTSchedule building = Building(1000);
};

// Built on first use and kept, so the catalogue and the 1,000 rooms are made once and shared by
// the selection and workbook benchmarks.
Fixture& Shared()
{
  static Fixture fixture;
  return fixture;
}

void BM_ScheduleSelection(benchmark::State& state)
{
  Fixture& f = Shared();
  if (!f.db.Connected()) {
    state.SkipWithError("the catalogue does not load");
    return;
  }
  const CTScheduleRunner runner(&f.db.factory);
  std::size_t selected = 0;
  for (auto _ : state) {
    const std::vector<CTRoomResult> results = runner.Run(f.building);
    // Reset on each pass, so the counter reports the rooms selected by the last run only.
    selected = 0;
    for (const CTRoomResult& r : results)
      selected += r.status == TRoomStatus::Selected ? 1 : 0;
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["rooms"] = static_cast<double>(f.building.rooms.size());
  state.counters["selected"] = static_cast<double>(selected);
  // What the results keep: the heap in use with them minus without them.
  const std::size_t before = mallinfo2().uordblks;
  {
    // The timed results are gone by now, so "before" excludes them. This run's results stay alive
    // inside the block while the heap is sampled.
    const std::vector<CTRoomResult> results = runner.Run(f.building);
    state.counters["bytes_per_room"] =
      static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(results.size());
  }
}
BENCHMARK(BM_ScheduleSelection)->Unit(benchmark::kMillisecond);

// The program's own catalogue, loaded as the program loads it.
struct DemoCatalogue
{
  DemoCatalogue()
  {
    // Engine registration and the compression settings come before Connect, which loads the
    // catalogue.
    CTResDbEngine::RegisterEngine();
    CTMemDbEngine::UseCompression(true);
    CTMemDbEngine::SetCompressionSignature(std::string(kLZSSDatabaseSignature));
    factory.SetReadOnly(CTFactory::kDbIx, true);
    bConnected = factory.Connect(false);
    CTDbObject::SetDefaultFactory(&factory);
    TBrisaRatioCorr::ReleaseShared();
  }
  CTEngineFactory factory;
  bool bConnected = false;
};

void BM_ScheduleSelectionDemoCatalogue(benchmark::State& state)
{
  // Static, so the demonstration catalogue is loaded once even when the benchmark runs again.
  static DemoCatalogue demo;
  if (!demo.bConnected) {
    state.SkipWithError("the demonstration catalogue does not load");
    return;
  }
  const CTSchedule building = Building(1000);
  const CTScheduleRunner runner(&demo.factory);
  std::size_t selected = 0;
  for (auto _ : state) {
    const std::vector<CTRoomResult> results = runner.Run(building);
    selected = 0;
    for (const CTRoomResult& r : results)
      selected += r.status == TRoomStatus::Selected ? 1 : 0;
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["rooms"] = static_cast<double>(building.rooms.size());
  state.counters["selected"] = static_cast<double>(selected);
}
BENCHMARK(BM_ScheduleSelectionDemoCatalogue)->Unit(benchmark::kMillisecond);

void BM_ScheduleWorkbook(benchmark::State& state)
{
  Fixture& f = Shared();
  if (!f.db.Connected()) {
    state.SkipWithError("the catalogue does not load");
    return;
  }
  // Selection runs once before the loop, so only building the sheet and writing the file are
  // timed.
  const std::vector<CTRoomResult> results = CTScheduleRunner(&f.db.factory).Run(f.building);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "airwright-bench-schedule.xlsx";
  for (auto _ : state) {
    const CTSheet sheet = EquipmentSchedule(results, {});
    // A true return from SaveWorkbook is taken as failure and ends the loop.
    if (SaveWorkbook(file, {sheet})) {
      state.SkipWithError("the workbook cannot be written");
      break;
    }
  }
  // Reached after a normal finish and after a failed write, so the temporary file is removed in
  // both cases.
  std::filesystem::remove(file);
  state.counters["rooms"] = static_cast<double>(results.size());
}
BENCHMARK(BM_ScheduleWorkbook)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace aw::schedule

BENCHMARK_MAIN();
