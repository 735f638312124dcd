#pragma once
// The fast path of the wet-bulb search. The saturation pressure is held as
// cubic pieces every 0.5 K (Hermite, exact values and slopes at the joints:
// within 3e-7 of the pressure, which moves a wet bulb by less than 1e-7 K), and
// the search starts from a coarse table of wet bulbs over enthalpy and ln
// pressure (within 0.15 K), so that a wet bulb costs about two Newton steps
// and no logarithm or exponential. Both tables are built on first use.

#include <vector>

namespace aw::air {

class WetBulbTable
{
public:
  static const WetBulbTable& Get();

  // The wet bulb (°C) of air at dry bulb t0 (°C) and enthalpy h (kJ/kg) under
  // the pressure P (Pa, lnP its logarithm), converged to well within 1e-6 K; NaN
  // where the tables cannot promise that and the exact search must answer:
  // air within half a kelvin of saturation, enthalpies past the table, and
  // saturation pressures above half the pressure.
  double Find(double P, double lnP, double t0, double h) const;

private:
  struct Cubic
  {
    double c0, c1, c2, c3; // Pa, Pa/K, Pa/K², Pa/K³ from the piece's start
  };

  WetBulbTable();
  double Saturation(double t, double& slope) const;
  double Guess(double lnP, double h) const;
  double Solve(double P, double h, double t, double lo, double hi) const;

  std::vector<Cubic> v_Pieces;
  std::vector<double> v_Guesses; // by pressure row, then enthalpy
};

} // namespace aw::air
