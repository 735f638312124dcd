// The unit search: which units of a family, with which pair of supply and
// exhaust fan speeds, deliver the required airflows against the required
// external static pressures, with the filters' and plenums' pressure drops
// added, and in which order they are offered.

#include "engine/ClBrisa.h"

#include "catalogue/Factory.h"
#include "platform/CaseFolding.h"

#include <algorithm>
#include <limits>

namespace aw {

namespace {

bool SameObject(const CTDbObject& pObj, std::int32_t nClsID, std::int32_t nObjID)
{
  return pObj.TableIndex() == nClsID && pObj.GetID() == nObjID;
}

// The best speed of one side: the one with the smallest positive pressure
// margin (Pa) over the required ESP plus the filter and plenum drops.
struct SideChoice
{
  bool inRange = false, strongEnough = false, withinLimit = false;
  Cls_BrisaSpeed* best = nullptr;
  double margin = 2147483647;
};

SideChoice ChooseSpeed(const std::vector<CTSearchSpeed>& pSpeeds, double Q, double P, double filterDrop,
                       double plenumDrop)
{
  SideChoice side;
  for (const CTSearchSpeed& speed : pSpeeds) {
    const double low = speed.curve.low, high = speed.curve.high;
    const bool unlimited = low == 0 && high == 0;
    if (!unlimited && Q > high)
      continue;
    side.inRange = true;
    const double available = speed.curve.Evaluate(Q);
    if (P > speed.atLowest || P + filterDrop + plenumDrop > available)
      continue;
    side.strongEnough = true;
    if (available > speed.espLimit)
      continue;
    side.withinLimit = true;
    const double margin = available - P - filterDrop - plenumDrop;
    if (margin > 0 && margin < side.margin) {
      side.best = speed.pSpeed;
      side.margin = margin;
    }
  }
  return side;
}

// The side's code when it has no speed to offer, else 0. A side whose
// speeds all deliver exactly the requirement (no surplus) is not strong enough.
int SideCode(const SideChoice& side, int nTooLarge, int nEspTooLarge, int nEspTooSmall)
{
  if (!side.inRange)
    return nTooLarge;
  if (!side.strongEnough)
    return nEspTooLarge;
  if (!side.withinLimit)
    return nEspTooSmall;
  return side.best ? 0 : nEspTooLarge;
}

} // namespace

struct Cls_Brisa::SearchRequest
{
  double Qs, Qe; // m³/h
  double Ps, Pe; // Pa
  int fs, fe;    // filter classes, 0: none
};

// What the search of one unit left: the code of its last failed pair of
// speeds (0: none failed) and whether it has the requested filters.
struct Cls_Brisa::UnitOutcome
{
  int code = 0;
  bool hasFilters = true;
  int solutions = 0;
};

// Pairs of equal speed types on both sides, or of types one step apart, in
// the order: (t, t), (t, t − 1), (t − 1, t). Every pair answers the same
// questions of the unit (airflow range, filters) before its own (the speeds).
Cls_Brisa::UnitOutcome Cls_Brisa::SearchUnit(const SearchRequest& R, std::size_t nTypes, int nPlenum,
                                             std::vector<CTSolution>* pSolutions)
{
  UnitOutcome outcome;
  const std::vector<std::vector<CTSearchSpeed>>& byType = SpeedsByType();
  std::vector<std::size_t> types; // the window's types the unit has speeds of
  for (std::size_t t = 0; t < std::min(nTypes, byType.size()); ++t)
    if (!byType[t].empty())
      types.push_back(t);
  if (types.empty())
    return outcome;

  const double minAirflow = GetMinAirflow(), maxAirflow = GetMaxAirflow();
  const int airflowCode = minAirflow > R.Qs   ? rcSupplyAirflowTooSmall
                          : maxAirflow < R.Qs ? rcSupplyAirflowTooLarge
                          : minAirflow > R.Qe ? rcExhaustAirflowTooSmall
                          : maxAirflow < R.Qe ? rcExhaustAirflowTooLarge
                                              : 0;
  if (airflowCode != 0) {
    outcome.code = airflowCode;
    return outcome;
  }
  // A unit without the requested filter class is left out without a code.
  if ((R.fs > 0 && !GetFilterOption(R.fs)) || (R.fe > 0 && !GetFilterOption(R.fe))) {
    outcome.hasFilters = false;
    return outcome;
  }
  double plenumSupply = 0, plenumExhaust = 0;
  GetPlenumESP(nPlenum, R.Qs, R.Qe, plenumSupply, plenumExhaust);
  const double filterSupply = R.fs > 0 ? GetFilterESP(R.fs, R.Qs) : 0;
  const double filterExhaust = R.fe > 0 ? GetFilterESP(R.fe, R.Qe) : 0;

  std::vector<SideChoice> supply(types.size()), exhaust(types.size());
  for (std::size_t i = 0; i < types.size(); ++i) {
    supply[i] = ChooseSpeed(byType[types[i]], R.Qs, R.Ps, filterSupply, plenumSupply);
    exhaust[i] = ChooseSpeed(byType[types[i]], R.Qe, R.Pe, filterExhaust, plenumExhaust);
  }
  const auto evaluate = [&](std::size_t a, std::size_t b) {
    if (const int code = SideCode(supply[a], rcSupplyAirflowTooLarge, rcSupplyEspTooLarge, rcSupplyEspTooSmall)) {
      outcome.code = code;
      return;
    }
    if (const int code = SideCode(exhaust[b], rcExhaustAirflowTooLarge, rcExhaustEspTooLarge, rcExhaustEspTooSmall)) {
      outcome.code = code;
      return;
    }
    ++outcome.solutions;
    if (pSolutions)
      pSolutions->push_back(
        {this, supply[a].best, exhaust[b].best, maxAirflow * 10000 + supply[a].margin * 100 + exhaust[b].margin});
  };
  for (std::size_t i = 0; i < types.size(); ++i) {
    evaluate(i, i);
    if (i > 0) {
      evaluate(i, i - 1);
      evaluate(i - 1, i);
    }
  }
  return outcome;
}

std::vector<CTSolution> Cls_Brisa::SelectedDevices(const ObjectList<Cls_Brisa>& pUnits,
                                                   const Cls_BrisaSpType* pMaxSpeedType, double Qs, double Qe,
                                                   double Ps, double Pe, int fs, int fe, int nPlenum, int& ErrorCode,
                                                   std::vector<CTUnitRejection>* pRejections, bool* pPlenumOffered)
{
  std::vector<CTSolution> solutions;
  if (pPlenumOffered)
    *pPlenumOffered = false;
  if (!(Qs > 0))
    ErrorCode = rcSupplyAirflowTooSmall;
  else if (!(Qe > 0))
    ErrorCode = rcExhaustAirflowTooSmall;
  else if (!(Ps > 0))
    ErrorCode = rcSupplyEspTooSmall;
  else if (!(Pe > 0))
    ErrorCode = rcExhaustEspTooSmall;
  else
    ErrorCode = 0;
  if (ErrorCode != 0 || pUnits.IsEmpty())
    return solutions;

  // The speed types from the lowest up to the highest one allowed.
  std::size_t window = 0;
  for (Cls_BrisaSpType* type : Cls_BrisaSpType::OrderedBrisaSpTypes(pUnits.First()->GetFactory())) {
    ++window;
    if (pMaxSpeedType && SameObject(*type, pMaxSpeedType->TableIndex(), pMaxSpeedType->GetID()))
      break;
  }

  const SearchRequest request{Qs, Qe, Ps, Pe, fs, fe};
  int coveringCode = 0; // of the last unit whose airflow range holds both airflows
  for (Cls_Brisa* unit : pUnits) {
    const UnitOutcome outcome = unit->SearchUnit(request, window, nPlenum, &solutions);
    if (outcome.code != 0)
      ErrorCode = outcome.code;
    const bool covers = unit->GetMinAirflow() <= std::min(Qs, Qe) && unit->GetMaxAirflow() >= std::max(Qs, Qe);
    if (covers && outcome.code != 0)
      coveringCode = outcome.code;
    if (pRejections && outcome.solutions == 0)
      pRejections->push_back({unit->GetName(), outcome.code, !outcome.hasFilters && outcome.code == 0});
    // The other plenum choices only tell whether a unit with a plenum offers something.
    if (pPlenumOffered && !*pPlenumOffered && unit->GetPlenumOption()) {
      *pPlenumOffered = outcome.solutions > 0;
      for (int other = kPlenumNone; other <= kPlenumAll && !*pPlenumOffered; ++other)
        if (other != nPlenum)
          *pPlenumOffered = unit->SearchUnit(request, window, other, nullptr).solutions > 0;
    }
  }
  if (coveringCode != 0)
    ErrorCode = coveringCode;
  if (!solutions.empty())
    ErrorCode = 0;
  GapExchangeSort(solutions, [](const CTSolution& a, const CTSolution& b) { return a.SelKey < b.SelKey; });
  return solutions;
}

std::unique_ptr<Cls_Brisa> Cls_Brisa::MakeSolutionObject(const CTSolution& solution)
{
  std::unique_ptr<Cls_Brisa> object =
    TakeAs<Cls_Brisa>(solution.pUnit->GetFactory()->CreateObject(kClassID, solution.pUnit->GetID()));
  if (!object)
    return nullptr;
  object->v_supplySpeed = solution.pSupplySpeed;
  object->v_exhaustSpeed = solution.pExhaustSpeed;
  object->v_searchedUnit = solution.pUnit;
  object->v_selKey = solution.SelKey;
  return object;
}

std::pair<std::string, std::string> Cls_Brisa::SpeedNames(const CTSolution& solution)
{
  return {solution.pUnit->GetSpeedName(solution.pSupplySpeed), solution.pUnit->GetSpeedName(solution.pExhaustSpeed)};
}

ObjectList<Cls_BrisaSpType> Cls_Brisa::AvailableSpeedTypes(const ObjectList<Cls_Brisa>& pUnits)
{
  ObjectList<Cls_BrisaSpType> result;
  if (pUnits.IsEmpty())
    return result;
  const ObjectList<Cls_BrisaSpType>& types = Cls_BrisaSpType::OrderedBrisaSpTypes(pUnits.First()->GetFactory());
  for (int i = 0; i < types.Count(); ++i)
    for (Cls_Brisa* unit : pUnits) {
      const auto& byType = unit->SpeedsByType();
      if (static_cast<std::size_t>(i) < byType.size() && !byType[static_cast<std::size_t>(i)].empty()) {
        result.Add(types[i]);
        break;
      }
    }
  return result;
}

void Cls_Brisa::GetRanges(const ObjectList<Cls_Brisa>& pUnits, double& MinAirflow, double& MaxAirflow,
                          double& MaxEsp)
{
  MinAirflow = 2147483647;
  MaxAirflow = 0;
  MaxEsp = 0;
  for (Cls_Brisa* unit : pUnits) {
    MinAirflow = std::min(MinAirflow, unit->GetMinAirflow());
    MaxAirflow = std::max(MaxAirflow, unit->GetMaxAirflow());
    for (const Cls_BrisaSpeed* speed : unit->GetSpeeds())
      MaxEsp = std::max(MaxEsp, speed->GetEspLimit());
  }
  if (MinAirflow > MaxAirflow)
    MaxAirflow = MinAirflow;
}

bool Cls_Brisa::CompareBrisas(const Cls_Brisa* pA, const Cls_Brisa* pB)
{
  const double a = pA->GetMaxAirflow(), b = pB->GetMaxAirflow();
  if (a <= 0 || b <= 0)
    return platform::FoldCase(pA->GetName()) < platform::FoldCase(pB->GetName());
  return a < b;
}

} // namespace aw
