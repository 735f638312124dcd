// Reading the program's own text files grows linearly with their size: a
// glossary with many rows, a settings file with many values in one section.
// Each runs at 10, 100 and 1000 times a usual file (about 100 glossary rows,
// 50 values of one section); the fitted complexity should read O(N).

#include "i18n/XMLGlossaryIO.h"
#include "platform/SettingsIni.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kUsualGlossaryRows = 100;
constexpr int kUsualSettingsValues = 50;

std::string GlossaryBytes(int nRows)
{
  aw::i18n::CTUnicodeGlossary glossary;
  glossary.SetTargetLanguage(1031);
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 0; i < nRows; ++i) // one bucket: every term starts alike
    rows.emplace_back("Term " + std::to_string(i), "Begriff " + std::to_string(i));
  glossary.AddTermsNoNonsense(rows);
  std::string bytes;
  aw::i18n::CTExcelXMLGlossaryIO().SaveGlossary(bytes, glossary, false);
  return bytes;
}

void ReadGlossary(benchmark::State& state)
{
  const std::string bytes = GlossaryBytes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    aw::i18n::CTUnicodeGlossary read;
    std::string szError;
    benchmark::DoNotOptimize(aw::i18n::CTExcelXMLGlossaryIO().LoadGlossary(bytes, read, szError));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadGlossary)
  ->Arg(10 * kUsualGlossaryRows)
  ->Arg(100 * kUsualGlossaryRows)
  ->Arg(1000 * kUsualGlossaryRows)
  ->Unit(benchmark::kMillisecond)
  ->Complexity(benchmark::oN);

void ReadSettings(benchmark::State& state)
{
  std::string text = "[Software\\Korvath\\Airwright\\Preferences]\n";
  for (std::int64_t i = 0; i < state.range(0); ++i)
    text += "Value" + std::to_string(i) + "=s:some text\n";
  for (auto _ : state)
    benchmark::DoNotOptimize(aw::platform::ParseSettingsIni(text));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadSettings)
  ->Arg(10 * kUsualSettingsValues)
  ->Arg(100 * kUsualSettingsValues)
  ->Arg(1000 * kUsualSettingsValues)
  ->Unit(benchmark::kMillisecond)
  ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
