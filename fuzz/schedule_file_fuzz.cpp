// Reads arbitrary bytes as a schedule file: the reader accepts or refuses in
// one line, never crashes or hangs; what it accepts must be written and read
// back to the same text.

#include "schedule/ScheduleFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = aw::schedule::ReadScheduleText(bytes, "fuzz.awrs");
  if (const auto* schedule = std::get_if<aw::schedule::CTSchedule>(&read)) {
    const std::string text = aw::schedule::ScheduleText(*schedule);
    const auto again = aw::schedule::ReadScheduleText(text, "fuzz.awrs");
    const auto* reread = std::get_if<aw::schedule::CTSchedule>(&again);
    if (!reread || aw::schedule::ScheduleText(*reread) != text)
      std::abort();
  } else if (std::get<std::string>(read).find('\n') != std::string::npos) {
    std::abort(); // a refusal is one line
  }
  return 0;
}
