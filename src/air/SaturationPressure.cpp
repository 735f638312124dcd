#include "air/SaturationPressure.h"

#include "air/Air.h"

#include <cmath>

namespace aw::air {

LnSaturation LnSaturationOverIce(double T)
{
  constexpr double C1 = -5674.5359, C2 = 6.3925247, C3 = -0.009677843, C4 = 6.2215701e-7, C5 = 2.0747825e-9,
                   C6 = -9.484024e-13, C7 = 4.1635019;
  const double lnT = std::log(T);
  return {C1 / T + C2 + T * (C3 + T * (C4 + T * (C5 + T * C6))) + C7 * lnT,
          -C1 / (T * T) + C3 + T * (2 * C4 + T * (3 * C5 + T * 4 * C6)) + C7 / T};
}

LnSaturation LnSaturationOverWater(double T)
{
  constexpr double C8 = -5800.2206, C9 = 1.3914993, C10 = -0.048640239, C11 = 4.1764768e-5, C12 = -1.4452093e-8,
                   C13 = 6.5459673;
  const double lnT = std::log(T);
  return {C8 / T + C9 + T * (C10 + T * (C11 + T * C12)) + C13 * lnT,
          -C8 / (T * T) + C10 + T * (2 * C11 + T * 3 * C12) + C13 / T};
}

LnSaturation LnSaturationPressure(double t)
{
  const double T = t + kKelvinOffset;
  return t < 0 ? LnSaturationOverIce(T) : LnSaturationOverWater(T);
}

} // namespace aw::air
