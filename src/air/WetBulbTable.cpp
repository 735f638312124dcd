#include "air/WetBulbTable.h"

#include "air/Air.h"
#include "air/SaturationPressure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace aw::air {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Saturation pieces: -100 °C … 110 °C (a wet bulb lies below the boiling
// point, at most 102 °C at -500 m).
constexpr double kPieceLow = kMinSearchTemp;
constexpr double kPieceStep = 0.5; // K
constexpr double kPiecesPerK = 1 / kPieceStep;
constexpr int kPieces = 420;

// Start table: enthalpies -96 … 402 kJ/kg (above -96 the wet bulb is above the
// -100 °C floor) and pressures 26 … 108 kPa, the altitudes -500 … 10000 m.
constexpr double kGuessLowH = -96;
constexpr double kGuessStepH = 6; // kJ/kg
constexpr int kGuessColumns = 84;
constexpr int kGuessRows = 7;
const double kGuessLowLnP = std::log(26000.0);
const double kGuessRowsPerLnP = (kGuessRows - 1) / (std::log(108000.0) - kGuessLowLnP);

// A start this far below the dry bulb has the dry bulb on the unsaturated side.
constexpr double kSaturationMargin = 0.5; // K, over three times the start's error
// With the saturation pressure below half the pressure the relative curvature of
// the saturation enthalpy stays below 0.5 /K, so a Newton step below 3e-5 K
// leaves less than 1e-9 K.
constexpr double kConvergedStep = 3e-5; // K
constexpr double kBracketWidth = 1e-9;  // K
constexpr int kMaxIterations = 60;

struct PressureAndSlope
{
  double ps, slope; // Pa, Pa/K
};

PressureAndSlope Exact(const LnSaturation& l)
{
  const double ps = std::exp(l.value);
  return {ps, ps * l.slope};
}

} // namespace

const WetBulbTable& WetBulbTable::Get()
{
  static const WetBulbTable table;
  return table;
}

WetBulbTable::WetBulbTable()
{
  v_Pieces.reserve(kPieces);
  for (int i = 0; i < kPieces; ++i) {
    const double a = kPieceLow + i * kPieceStep;
    // The piece ending at 0 °C stays on the ice branch: the curve steps there.
    const auto at = [ice = a < 0](double t) {
      const double T = t + kKelvinOffset;
      return Exact(ice ? LnSaturationOverIce(T) : LnSaturationOverWater(T));
    };
    const PressureAndSlope p0 = at(a), p1 = at(a + kPieceStep);
    const double secant = (p1.ps - p0.ps) / kPieceStep;
    v_Pieces.push_back({p0.ps, p0.slope, (3 * secant - 2 * p0.slope - p1.slope) / kPieceStep,
                        (p0.slope + p1.slope - 2 * secant) / (kPieceStep * kPieceStep)});
  }
  v_Guesses.resize(kGuessRows * kGuessColumns);
  for (int row = 0; row < kGuessRows; ++row) {
    const double P = std::exp(kGuessLowLnP + row / kGuessRowsPerLnP);
    // The saturation enthalpy rises at least as steeply as cp·t, so the wet bulb
    // lies at or below h / cp and rises by at most Δh / cp from one column to
    // the next: each search starts above its root. Past half the pressure the
    // row ends in NaN.
    double above = kGuessLowH / kCpDryAir;
    for (int column = 0; column < kGuessColumns; ++column) {
      const double h = kGuessLowH + column * kGuessStepH;
      const double tw = std::isnan(above) ? kNaN : Solve(P, h, above, kPieceLow, above + kBracketWidth);
      v_Guesses[static_cast<std::size_t>(row * kGuessColumns + column)] = tw;
      above = tw + kGuessStepH / kCpDryAir;
    }
  }
}

double WetBulbTable::Saturation(double t, double& slope) const
{
  const int i = std::clamp(static_cast<int>((t - kPieceLow) * kPiecesPerK), 0, kPieces - 1);
  const double u = t - (kPieceLow + i * kPieceStep);
  const Cubic& c = v_Pieces[static_cast<std::size_t>(i)];
  slope = c.c1 + u * (2 * c.c2 + u * 3 * c.c3);
  return c.c0 + u * (c.c1 + u * (c.c2 + u * c.c3));
}

// Bilinear in enthalpy and ln pressure; NaN outside the table.
double WetBulbTable::Guess(double lnP, double h) const
{
  const double fh = (h - kGuessLowH) * (1 / kGuessStepH);
  const double fp = (lnP - kGuessLowLnP) * kGuessRowsPerLnP;
  if (!(fh >= 0 && fh < kGuessColumns - 1 && fp >= 0 && fp < kGuessRows - 1))
    return kNaN;
  const int column = static_cast<int>(fh), row = static_cast<int>(fp);
  const double a = fh - column, b = fp - row;
  const double* low = &v_Guesses[static_cast<std::size_t>(row * kGuessColumns + column)];
  const double* high = low + kGuessColumns;
  const double g0 = low[0] + a * (low[1] - low[0]);
  const double g1 = high[0] + a * (high[1] - high[0]);
  return g0 + b * (g1 - g0);
}

// Newton steps on the tabulated saturation enthalpy, kept inside the bracket
// (lo saturated side, hi unsaturated side) by bisection. Steps that cross 0 °C
// may meet the curve's step there and converge only by the bracket.
double WetBulbTable::Solve(double P, double h, double t, double lo, double hi) const
{
  for (int i = 0; i < kMaxIterations; ++i) {
    double slopePs = 0;
    const double ps = Saturation(t, slopePs);
    if (!(ps < 0.5 * P))
      return kNaN;
    const double inverseD = 1 / (P - ps);
    const double xs = kMolarMassRatio * ps * inverseD;
    const double latent = kLatentHeat0 + kCpVapour * t;
    const double g = kCpDryAir * t + xs * latent - h;
    (g <= 0 ? lo : hi) = t;
    const double slope = kCpDryAir + kMolarMassRatio * P * slopePs * inverseD * inverseD * latent + kCpVapour * xs;
    const double step = g / slope;
    double next = t - step;
    if (std::fabs(step) < kConvergedStep && (t < 0) == (next < 0))
      return next;
    if (!(next > lo && next < hi))
      next = 0.5 * (lo + hi);
    if (hi - lo < kBracketWidth)
      return hi;
    t = next;
  }
  return kNaN;
}

double WetBulbTable::Find(double P, double lnP, double t0, double h) const
{
  const double guess = Guess(lnP, h);
  if (!(guess < t0 - kSaturationMargin))
    return kNaN;
  return std::min(Solve(P, h, guess, kPieceLow, t0), t0);
}

} // namespace aw::air
