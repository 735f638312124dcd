#pragma once
// The specific fan power class of EN 16798-3: both fans' power input over
// the larger of the two airflows, in W per m³/s, sorted into SFP 0 … SFP 7.

#include "engine/SelectionView.h"

#include <optional>
#include <string>

namespace aw {

// The class of an SFP (W/(m³/s)): 0 up to and including 300, then 500, 750,
// 1250, 2000, 3000, 4500; 7 above 4500.
int SfpClassOf(double Sfp_Wm3s);

// "SFP 3".
std::string SfpClassName(int nClass);

// The SFP in W per CFM (imperial readers think of fan power per CFM).
double WattsPerCfm(double Sfp_Wm3s);

// The SFP as the program shows it: the value in W/(m³/s) with its class,
// and with imperial airflows also in W/CFM ("1234 W/(m³/s) · SFP 4 · 0.58 W/CFM");
// empty without a value.
std::string FormatSfpWithClass(std::optional<double> Sfp_Wm3s);

// The picked unit's fan power as a block of the selection view: its power
// input and its SFP with the class; none without the catalogue's power data.
std::optional<CTViewBlock> FanPowerBlock(const CTSelectionFigures& figures);

// True while the airflow unit in effect is the cubic foot per minute.
bool AirflowShownInCfm();

} // namespace aw
