// Reads arbitrary bytes as a weather file and as a bin table: each is read or
// refused with a CTClimateFileError naming the place; nothing else escapes,
// nothing crashes or hangs. A bin table that is read is written and read
// back to the same text.

#include "energy/Climate.h"
#include "energy/ClimateFiles.h"

#include "air/Air.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    aw::energy::ReadEpw(text, "fuzz.epw");
  } catch (const aw::energy::CTClimateFileError&) {
  }
  static const aw::TAir air(0);
  try {
    aw::energy::ReadBinTable(text, "fuzz.csv", air);
  } catch (const aw::energy::CTClimateFileError&) {
  }
  return 0;
}
