#pragma once
// The annual energy by outdoor-temperature bin as a bar graph: per bin the
// recovered heat and cooling, the heaters' energy and the fans' energy (kWh
// per year).

#include "charts/DisplayList.h"
#include "energy/AnnualEnergy.h"

#include <functional>
#include <string>

namespace aw::charts {

// The graph's texts, English unless the caller translates them.
struct CTEnergyGraphTexts
{
  std::string Title = "Annual energy by outdoor temperature";
  std::string XTitle = "Outdoor temperature";
  std::string YTitle = "kWh/a";
  std::string Recovered = "Recovered heat and cooling";
  std::string Heaters = "Heaters";
  std::string Fans = "Fans";
};

// Every text through the translation.
void TranslateEnergyGraphTexts(CTEnergyGraphTexts& texts, const std::function<std::string(const std::string&)>& translate);

// Draws the bars of the year's bins into the list (cleared first); the X
// labels are the bins' temperatures in the unit in effect.
void DrawEnergyGraph(DisplayList& list, const CTTextMetrics& metrics, int nWidth, int nHeight, int nBorder,
                     const energy::CTAnnualEnergy& year, const CTEnergyGraphTexts& texts = {});

} // namespace aw::charts
