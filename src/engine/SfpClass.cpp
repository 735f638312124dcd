#include "engine/SfpClass.h"

#include "air/NumberFormat.h"
#include "air/SI_Units.h"
#include "air/ValueFormatting.h"

#include <cmath>

namespace aw {

namespace {

// The upper bound (inclusive) of SFP 0 … SFP 6, W/(m³/s).
constexpr double kClassBounds[] = {300, 500, 750, 1250, 2000, 3000, 4500};
constexpr double kCfmPerCubicMetrePerSecond = 60 / 0.028316846592; // 1 ft³ = 0.028316846592 m³

} // namespace

int SfpClassOf(double Sfp_Wm3s)
{
  int nClass = 0;
  for (double bound : kClassBounds) {
    if (Sfp_Wm3s <= bound)
      return nClass;
    ++nClass;
  }
  return nClass;
}

std::string SfpClassName(int nClass)
{
  return "SFP " + std::to_string(nClass);
}

double WattsPerCfm(double Sfp_Wm3s)
{
  return Sfp_Wm3s / kCfmPerCubicMetrePerSecond;
}

bool AirflowShownInCfm()
{
  // One CFM in l/s, shown in the unit in effect, reads 1 only in CFM.
  const double oneCfm_ls = 1000 / kCfmPerCubicMetrePerSecond;
  const int nIndex = TU_Form::GetNewIndex(U_Airflow);
  return nIndex > 0 && std::fabs(TU_Form::ConvertValue(oneCfm_ls, U_Airflow, 0, nIndex, false) - 1) < 1e-6;
}

std::string FormatSfpWithClass(std::optional<double> Sfp_Wm3s)
{
  if (!Sfp_Wm3s)
    return {};
  std::string text = FormatSpecificFanPower(Sfp_Wm3s) + " · " + SfpClassName(SfpClassOf(*Sfp_Wm3s));
  if (AirflowShownInCfm())
    text += " · " + Number2FmtStr(WattsPerCfm(*Sfp_Wm3s), 1, 2, TU_Form::GetDecimalSeparator()) + " W/CFM";
  return text;
}

std::optional<CTViewBlock> FanPowerBlock(const CTSelectionFigures& figures)
{
  if (!figures.PowerInput_kW || !figures.SpecificFanPower_Wm3s)
    return std::nullopt;
  CTViewBlock block{"Fan power", {}};
  block.Add("Power input", FormatComputedPower(figures.PowerInput_kW));
  block.Add("Specific fan power", FormatSfpWithClass(figures.SpecificFanPower_Wm3s));
  return block;
}

} // namespace aw
