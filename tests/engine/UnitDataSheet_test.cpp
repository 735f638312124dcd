// The power supply in words: the phases as one phrase a language words its own
// way, the frequency and the voltage as an engineer writes them.

#include "engine/UnitDataSheet.h"

#include <gtest/gtest.h>

namespace aw {
namespace {

std::string PowerSupplyText(const CTUnitDataSheet& data, const DataSheetTranslation& translate = {})
{
  for (const CTDataSheetSection& section : DataSheetSections(data, translate))
    for (const CTDataSheetRow& row : section.rows)
      if (row.szKey == "Txt_PowerSupply")
        return row.szText;
  return "(no power supply row)";
}

TEST(UnitDataSheet, PowerSupplyNamesThePhasesInOneTranslatablePhrase)
{
  struct Row
  {
    const char* phases;
    const char* english;
    const char* translated; // each phrase handed to the translation whole
  };
  const Row rows[] = {
    {"1", "Single phase, 50 Hz, 230 V", "<Single phase>, 50 Hz, 230 V"},
    {"1N", "Single phase with neutral, 50 Hz, 230 V", "<Single phase with neutral>, 50 Hz, 230 V"},
    {"3", "Three phase, 50 Hz, 230 V", "<Three phase>, 50 Hz, 230 V"},
    {"3N", "Three phase with neutral, 50 Hz, 230 V", "<Three phase with neutral>, 50 Hz, 230 V"},
    {"DC", "DC, 50 Hz, 230 V", "DC, 50 Hz, 230 V"}, // phases of another kind stay as stored
  };
  const DataSheetTranslation translate = [](const std::string& s) { return "<" + s + ">"; };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.phases);
    CTUnitDataSheet data;
    data.szPowerSupply = "V1";
    data.szPhases = r.phases;
    data.szFrequency = "50Hz";
    data.voltage = 230;
    EXPECT_EQ(PowerSupplyText(data), r.english);
    EXPECT_EQ(PowerSupplyText(data, translate), r.translated);
  }
}

TEST(UnitDataSheet, PowerSupplyWithoutFiguresKeepsTheCataloguesCode)
{
  CTUnitDataSheet data;
  data.szPowerSupply = "V1";
  EXPECT_EQ(PowerSupplyText(data), "V1");
}

} // namespace
} // namespace aw
