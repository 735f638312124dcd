// Reads arbitrary bytes as a room book, as CSV and as a workbook: the readers
// accept (rows that cannot be read are marked, never dropped) or refuse in
// one line; they never crash, hang or allocate without bound.

#include "schedule/RoomBook.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

void ExpectOneLineRefusal(const std::variant<aw::schedule::CTRoomBook, std::string>& read)
{
  if (const auto* refusal = std::get_if<std::string>(&read); refusal && refusal->find('\n') != std::string::npos)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ExpectOneLineRefusal(aw::schedule::ReadCsvRoomBook(bytes, "fuzz.csv"));
  ExpectOneLineRefusal(aw::schedule::ReadXlsxRoomBook(bytes, "fuzz.xlsx"));
  return 0;
}
