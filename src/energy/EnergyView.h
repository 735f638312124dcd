#pragma once
// The annual energy as the window, the report and the command line show it:
// blocks of English captions (the caller translates them) and values
// formatted in the units in effect, composed once here.

#include "energy/AnnualEnergy.h"
#include "engine/SelectionView.h"

#include <string>
#include <vector>

namespace aw::energy {

// The climate, its source and the operating schedule with the bypass setting.
CTViewBlock EnergyInputsBlock(const CTClimate& climate, const CTOperatingSchedule& schedule,
                              const CTEnergySettings& settings);

// The year's totals: energies, hours, efficiency, money and CO₂; rows that do
// not apply to the family (recovery of a Pelmar-MF unit) are left out.
CTViewBlock EnergyTotalsBlock(const CTAnnualEnergy& year);

// What the totals rest on: the fan law outside operating hours, a missing
// power input, the bins outside the unit's range. The text is English (the
// caller translates it); the detail, when any, follows it untranslated.
struct CTEnergyNote
{
  std::string szText, szDetail;
};
std::vector<CTEnergyNote> EnergyNotes(const CTAnnualEnergy& year);

// A mode's English name: "heating", "neutral", "cooling".
const char* ModeName(TEnergyMode mode);

} // namespace aw::energy
