#pragma once
// The saturation vapour pressure of water (Hyland–Wexler): over ice below 0 °C,
// over water from 0 °C on. Shared by the moist-air calculator and the tables
// of the fast wet-bulb search, which must agree with it.

namespace aw::air {

// ln of the saturation vapour pressure (ln Pa) and its slope d(ln ps)/dt (1/K).
struct LnSaturation
{
  double value;
  double slope;
};

LnSaturation LnSaturationOverIce(double T);   // T in K
LnSaturation LnSaturationOverWater(double T); // T in K
LnSaturation LnSaturationPressure(double t);  // t in °C; the branch by the sign of t

} // namespace aw::air
