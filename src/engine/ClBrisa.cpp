// Cls_Brisa: loading of speeds, curves, options and coil; names and the
// pressure operations the unit search uses. The performance model is in
// BrisaPerformance.cpp, the unit search in UnitSearch.cpp.

#include "engine/ClBrisa.h"

#include "catalogue/CatalogueText.h"
#include "catalogue/Factory.h"
#include "engine/ClIndoorUnit.h"

#include <algorithm>
#include <limits>

namespace aw {

Cls_Brisa::Cls_Brisa(int nObjID, CTBaseFactory* pFactory) : Cls_BrisaData(kClassID, nObjID, pFactory) {}

Cls_Brisa::~Cls_Brisa()
{
  ClearCache();
}

void Cls_Brisa::ClearCache()
{
  // Each load flag is cleared together with its data, so the next getter or Ensure call reads from
  // the catalogue again. The chosen speeds, v_selKey and v_searchedUnit are not touched here.
  v_speeds.reset();
  v_speedsByType.reset();
  v_tempExEff.reset();
  v_cEnthalpyExEff.reset();
  v_hEnthalpyExEff.reset();
  v_totalCapCorr.reset();
  v_sensibleCapCorr.reset();
  v_coolCaps.ClearAndDestroy();
  v_maxCoolCaps.ClearAndDestroy();
  v_heatCaps.ClearAndDestroy();
  v_maxHeatCaps.ClearAndDestroy();
  v_curvesLoaded = false;
  v_filterCurves.clear();
  v_availHeaterOptions.ClearAndDestroy();
  v_availFilterOptions.ClearAndDestroy();
  v_plenumOption.reset();
  v_optionsLoaded = false;
  v_usedOptions.ClearAndDestroy();
  v_indoor.reset();
  v_coilLoaded = false;
}

// ---- curves -----------------------------------------------------------------

void Cls_Brisa::EnsureCurves()
{
  // A solution object forwards to its searched unit, so both use one loaded set of curves.
  if (&CacheOwner() != this)
    return CacheOwner().EnsureCurves();
  if (v_curvesLoaded)
    return;
  // The flag is set before loading, so a unit that stores no curves does not query the catalogue
  // again.
  v_curvesLoaded = true;
  const bool pelmar = GetType() == kFamilyPelmarMF;
  // Release hands over every stored polynomial. Wrapping each one at once means that a curve
  // matching no slot is destroyed at the end of its iteration, for example a capacity curve of a
  // non-Pelmar unit.
  for (Cls_BrisaPolynomial* curve : GetAllBrisaPolynomial().Release()) {
    std::unique_ptr<Cls_BrisaPolynomial> owned(curve);
    const int type = curve->GetType();
    // The slot array follows the enum, whose first five values are 0 … 4. For example, type 3
    // (ctTotalCapCorr) lands in v_totalCapCorr.
    if (type >= ctTempExEff && type <= ctSensibleCapCorr) {
      std::unique_ptr<Cls_BrisaPolynomial>* single[] = {&v_tempExEff, &v_cEnthalpyExEff, &v_hEnthalpyExEff,
                                                        &v_totalCapCorr, &v_sensibleCapCorr};
      *single[type] = std::move(owned); // the last one in stored order wins
    } else if (pelmar && type >= ctCoolCaps && type <= ctMaxHeatCaps) {
      // Capacity curves are kept only for the Pelmar-MF family, and the list takes ownership of
      // them.
      CapacityList(type)->Add(owned.release());
    }
  }
  // DischargeRange and the supply-temperature getters read First and Last, so their results depend
  // on this sort.
  if (pelmar)
    for (int type = ctCoolCaps; type <= ctMaxHeatCaps; ++type)
      CapacityList(type)->Sort(Cls_BrisaPolynomial::CompareBrisaPolynomials);
}

Cls_BrisaPolynomial* Cls_Brisa::Curve(int nType)
{
  if (&CacheOwner() != this)
    return CacheOwner().Curve(nType);
  // Returns null for the capacity types 5 … 8, for unknown types, and for a single curve type the
  // unit does not store.
  EnsureCurves();
  switch (nType) {
  case ctTempExEff: return v_tempExEff.get();
  case ctCoolEnthalpyExEff: return v_cEnthalpyExEff.get();
  case ctHeatEnthalpyExEff: return v_hEnthalpyExEff.get();
  case ctTotalCapCorr: return v_totalCapCorr.get();
  case ctSensibleCapCorr: return v_sensibleCapCorr.get();
  default: return nullptr;
  }
}

// CapacityList does not load anything, so callers run EnsureCurves first. It returns null for any
// type outside 5 … 8.
ObjectList<Cls_BrisaPolynomial>* Cls_Brisa::CapacityList(int nType)
{
  if (&CacheOwner() != this)
    return CacheOwner().CapacityList(nType);
  switch (nType) {
  case ctCoolCaps: return &v_coolCaps;
  case ctMaxCoolCaps: return &v_maxCoolCaps;
  case ctHeatCaps: return &v_heatCaps;
  case ctMaxHeatCaps: return &v_maxHeatCaps;
  default: return nullptr;
  }
}

Cls_BrisaPolynomial* Cls_Brisa::GetTempExhangeEfficiency() { return Curve(ctTempExEff); }
Cls_BrisaPolynomial* Cls_Brisa::GetCoolEnthalpyExhangeEfficiency() { return Curve(ctCoolEnthalpyExEff); }
Cls_BrisaPolynomial* Cls_Brisa::GetHeatEnthalpyExhangeEfficiency() { return Curve(ctHeatEnthalpyExEff); }
Cls_BrisaPolynomial* Cls_Brisa::GetTotalCapCorrection() { return Curve(ctTotalCapCorr); }
Cls_BrisaPolynomial* Cls_Brisa::GetSensibleCapCorrection() { return Curve(ctSensibleCapCorr); }

const ObjectList<Cls_BrisaPolynomial>* Cls_Brisa::GetCapacities(int TableType, double& MinAmb, double& MaxAmb)
{
  // kNoTemperature (−273) stands for "no limit" when no range can be given.
  MinAmb = MaxAmb = kNoTemperature;
  EnsureCurves();
  const ObjectList<Cls_BrisaPolynomial>* list = CapacityList(TableType);
  if (!list || list->IsEmpty())
    return list;
  // The extreme starting values let the first curve set both bounds. For example, curves over
  // [−10, 35] and [−5, 43] give −10 and 43.
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (const Cls_BrisaPolynomial* curve : *list) {
    low = std::min(low, curve->GetArgumentLow());
    high = std::max(high, curve->GetArgumentHigh());
  }
  // An upper bound of 0 is taken as "no range", so both outputs stay at −273.
  if (high != 0) {
    MinAmb = low;
    MaxAmb = high;
  }
  return list;
}

namespace {

// Both temperatures are the rounded Select2 values of the first and last curve in the sorted
// order. An empty list gives 0, 0.
void DischargeRange(const ObjectList<Cls_BrisaPolynomial>& pList, int& MinDischarge, int& MaxDischarge)
{
  MinDischarge = MaxDischarge = 0;
  if (pList.IsEmpty())
    return;
  MinDischarge = catalogue::RoundToInt(pList.First()->GetSelect2());
  MaxDischarge = catalogue::RoundToInt(pList.Last()->GetSelect2());
}

} // namespace

void Cls_Brisa::GetCoolDischargeRange(int& MinDischarge, int& MaxDischarge)
{
  EnsureCurves();
  // ctCoolCaps always maps to a list, so the dereference has a target.
  DischargeRange(*CapacityList(ctCoolCaps), MinDischarge, MaxDischarge);
}

void Cls_Brisa::GetHeatDischargeRange(int& MinDischarge, int& MaxDischarge)
{
  EnsureCurves();
  DischargeRange(*CapacityList(ctHeatCaps), MinDischarge, MaxDischarge);
}

double Cls_Brisa::GetCoolSupplyTemp()
{
  EnsureCurves();
  const ObjectList<Cls_BrisaPolynomial>& curves = *CapacityList(ctCoolCaps);
  // Unlike DischargeRange, this value is returned unrounded.
  return curves.IsEmpty() ? kNoTemperature : curves.Last()->GetSelect2();
}

double Cls_Brisa::GetHeatSupplyTemp()
{
  EnsureCurves();
  const ObjectList<Cls_BrisaPolynomial>& curves = *CapacityList(ctHeatCaps);
  return curves.IsEmpty() ? kNoTemperature : curves.Last()->GetSelect2();
}

Cls_IndoorUnit* Cls_Brisa::GetIndoorUnit()
{
  if (&CacheOwner() != this)
    return CacheOwner().GetIndoorUnit();
  if (!v_coilLoaded) {
    // The flag is set before loading, so a unit without a coil does not ask the catalogue again on
    // every call.
    v_coilLoaded = true;
    // The factory that creates this class creates the coil's model class too.
    v_indoor = TakeAs<Cls_IndoorUnit>(GetTheIndoorUnit().release());
  }
  return v_indoor.get();
}

// ---- options ----------------------------------------------------------------

OwningObjectList<Cls_DevOptCombination> Cls_Brisa::GetOptionCombinationsForBrisa()
{
  // When a coil exists, its combinations replace the unit's own entirely rather than being added
  // to them.
  if (Cls_IndoorUnit* coil = GetIndoorUnit())
    return coil->GetAllDevOptCombination();
  return GetAllDevOptCombination();
}

void Cls_Brisa::EnsureOptions()
{
  if (v_optionsLoaded)
    return;
  v_optionsLoaded = true;
  // The list of combinations is a temporary and is destroyed after the loop. The options survive
  // only because GetDeviceOption hands each one over as its own owned object.
  for (Cls_DevOptCombination* combination : GetOptionCombinationsForBrisa()) {
    std::unique_ptr<Cls_DeviceOption> option = combination->GetDeviceOption();
    if (!option)
      continue;
    switch (option->GetType()) {
    case Cls_DeviceOption::kTypeHeater: v_availHeaterOptions.Add(option.release()); break;
    case Cls_DeviceOption::kTypeFilter: v_availFilterOptions.Add(option.release()); break;
    // Only the first plenum option is kept. Later plenum options, and options of any other type,
    // are destroyed when option goes out of scope.
    case Cls_DeviceOption::kTypePlenum:
      if (!v_plenumOption)
        v_plenumOption = std::move(option);
      break;
    default: break;
    }
  }
}

const ObjectList<Cls_DeviceOption>& Cls_Brisa::GetHeaterOptions()
{
  if (&CacheOwner() != this)
    return CacheOwner().GetHeaterOptions();
  EnsureOptions();
  return v_availHeaterOptions;
}

const ObjectList<Cls_DeviceOption>& Cls_Brisa::GetFilterOptions()
{
  if (&CacheOwner() != this)
    return CacheOwner().GetFilterOptions();
  EnsureOptions();
  return v_availFilterOptions;
}

Cls_DeviceOption* Cls_Brisa::GetPlenumOption()
{
  if (&CacheOwner() != this)
    return CacheOwner().GetPlenumOption();
  EnsureOptions();
  return v_plenumOption.get();
}

Cls_DeviceOption* Cls_Brisa::GetFilterOption(int FilterClass)
{
  // A stored value of 2.4 rounds to 2, so it matches filter class 2.
  for (Cls_DeviceOption* option : GetFilterOptions())
    if (catalogue::RoundToInt(option->GetValue()) == FilterClass)
      return option;
  return nullptr;
}

Cls_BrisaFilter* Cls_Brisa::FilterCurve(Cls_DeviceOption* pOption)
{
  if (&CacheOwner() != this)
    return CacheOwner().FilterCurve(pOption);
  // The map is keyed by the option's address and also caches a null curve. An option that is not a
  // Tessel option, or that has no filter, is therefore not cast or read again.
  auto found = v_filterCurves.find(pOption);
  if (found == v_filterCurves.end()) {
    auto* tessel = dynamic_cast<Cls_TesselDeviceOption*>(pOption);
    found = v_filterCurves.emplace(pOption, tessel ? tessel->GetTheBrisaFilter() : nullptr).first;
  }
  return found->second.get();
}

double Cls_Brisa::GetFilterESP(int nFilterClass, double nAirflow)
{
  Cls_DeviceOption* option = GetFilterOption(nFilterClass);
  Cls_BrisaFilter* curve = option ? FilterCurve(option) : nullptr;
  return curve ? curve->Evaluate(nAirflow) : 0;
}

void Cls_Brisa::GetPlenumESP(int nSelPlenum, double nAflSupply, double nAflExhaust, double& nESPSupply,
                             double& nESPExhaust)
{
  nESPSupply = nESPExhaust = 0;
  // kPlenumNone returns before the options are loaded.
  Cls_DeviceOption* plenum = nSelPlenum == kPlenumNone ? nullptr : GetPlenumOption();
  if (!plenum)
    return;
  // For the OA/EA choice the supply side uses polynomial 1 and the exhaust side polynomial 2.
  // kPlenumAll uses polynomial 3 for both airflows. Any other choice leaves both drops at 0.
  if (nSelPlenum == kPlenumOAEA) {
    nESPSupply = plenum->EvaluatePolynomial(1, nAflSupply);
    nESPExhaust = plenum->EvaluatePolynomial(2, nAflExhaust);
  } else if (nSelPlenum == kPlenumAll) {
    nESPSupply = plenum->EvaluatePolynomial(3, nAflSupply);
    nESPExhaust = plenum->EvaluatePolynomial(3, nAflExhaust);
  }
}

void Cls_Brisa::StoreUsedOptions(OwningObjectList<Cls_DevOptCombination> OptionList)
{
  // The previously stored combinations are destroyed when they are replaced.
  v_usedOptions = std::move(OptionList);
}

// ---- speeds -----------------------------------------------------------------

const ObjectList<Cls_BrisaSpeed>& Cls_Brisa::GetSpeeds()
{
  if (&CacheOwner() != this)
    return CacheOwner().GetSpeeds();
  // The speeds are loaded once and sorted with CompareSpeeds. Pointers into this list, such as a
  // solution's chosen speeds, stay valid until ClearCache.
  if (!v_speeds) {
    v_speeds = std::make_unique<OwningObjectList<Cls_BrisaSpeed>>(GetAllBrisaSpeed());
    v_speeds->Sort(Cls_BrisaSpeed::CompareSpeeds);
  }
  return *v_speeds;
}

const std::vector<std::vector<CTSearchSpeed>>& Cls_Brisa::SpeedsByType()
{
  if (&CacheOwner() != this)
    return CacheOwner().SpeedsByType();
  if (v_speedsByType)
    return *v_speedsByType;
  const ObjectList<Cls_BrisaSpType>& types = Cls_BrisaSpType::OrderedBrisaSpTypes(GetFactory());
  // There is one slot per speed type, indexed by that type's position in OrderedBrisaSpTypes.
  v_speedsByType = std::make_unique<std::vector<std::vector<CTSearchSpeed>>>(static_cast<std::size_t>(types.Count()));
  for (Cls_BrisaSpeed* speed : GetSpeeds()) {
    std::int32_t clsID = 0, objID = 0;
    speed->GetBrisaSpType_REF(clsID, objID);
    // A speed is matched to its type by table index and object ID. A speed whose type is not in
    // the ordered list is dropped. Inside each slot, speeds keep the order of GetSpeeds.
    for (int i = 0; i < types.Count(); ++i)
      if (types[i]->TableIndex() == clsID && types[i]->GetID() == objID) {
        // The curve is copied together with its value at its lowest argument and the speed's ESP
        // limit, so the search can read plain values.
        const CTCurveValues curve = speed->Values();
        (*v_speedsByType)[static_cast<std::size_t>(i)].push_back(
          {speed, curve, curve.Evaluate(curve.low), speed->GetEspLimit()});
        break;
      }
  }
  return *v_speedsByType;
}

Cls_BrisaSpeed* Cls_Brisa::GetSpeed(int SpeedId)
{
  for (Cls_BrisaSpeed* speed : GetSpeeds())
    if (speed->GetID() == SpeedId)
      return speed;
  return nullptr;
}

std::string Cls_Brisa::GetSpeedName(const Cls_BrisaSpeed* TheSpeed) const
{
  // A null speed has an empty name.
  if (!TheSpeed)
    return {};
  std::int32_t clsID = 0, objID = 0;
  TheSpeed->GetBrisaSpType_REF(clsID, objID);
  std::string name;
  for (const Cls_BrisaSpType* type : Cls_BrisaSpType::OrderedBrisaSpTypes(GetFactory()))
    if (type->TableIndex() == clsID && type->GetID() == objID) {
      name = type->GetName();
      break;
    }
  // The step is appended only when it is positive. For example, a step of 2.6 appends " 3".
  if (TheSpeed->GetSelect1() > 0)
    name += " " + std::to_string(catalogue::RoundToInt(TheSpeed->GetSelect1()));
  return name;
}

void Cls_Brisa::GetSpeedNames(std::string& SupplySpeed, std::string& ExhaustSpeed) const
{
  SupplySpeed = GetSpeedName(v_supplySpeed);
  ExhaustSpeed = GetSpeedName(v_exhaustSpeed);
}

void Cls_Brisa::GetSpeedIds(int& SupplySpeedId, int& ExhaustSpeedId) const
{
  SupplySpeedId = ExhaustSpeedId = 0;
  // Without a supply speed both IDs are 0, even when an exhaust speed is set.
  if (!v_supplySpeed)
    return;
  SupplySpeedId = v_supplySpeed->GetID();
  ExhaustSpeedId = v_exhaustSpeed ? v_exhaustSpeed->GetID() : 0;
}

bool Cls_Brisa::HasSpeeds(int SupplySpeedId, int ExhaustSpeedId) const
{
  return v_supplySpeed && v_exhaustSpeed && v_supplySpeed->GetID() == SupplySpeedId &&
         v_exhaustSpeed->GetID() == ExhaustSpeedId;
}

std::string Cls_Brisa::GetQualifiedName() const
{
  int supplyID = 0, exhaustID = 0;
  GetSpeedIds(supplyID, exhaustID);
  return GetQualifiedNameFor(supplyID, exhaustID);
}

std::string Cls_Brisa::GetQualifiedNameFor(int nSupSpeedID, int nExtSpeedID) const
{
  std::string name = GetName();
  // Pelmar-MF units are named without any speeds.
  if (GetType() == kFamilyPelmarMF)
    return name;
  // The names come from the speed list, which a const query may load.
  auto& self = const_cast<Cls_Brisa&>(*this);
  const std::string supply = GetSpeedName(self.GetSpeed(nSupSpeedID));
  if (!supply.empty())
    name += ", " + supply;
  // The exhaust speed is named only when it is set and differs from the supply speed. For example,
  // IDs 12 and 12 give "Name, S", while 12 and 15 give "Name, S + E".
  if (nExtSpeedID != 0 && nExtSpeedID != nSupSpeedID) {
    const std::string exhaust = GetSpeedName(self.GetSpeed(nExtSpeedID));
    if (!exhaust.empty())
      name += " + " + exhaust;
  }
  return name;
}

double Cls_Brisa::CalcSupplyESP(int SupplySpeedId, double SupplyAir)
{
  const Cls_BrisaSpeed* speed = GetSpeed(SupplySpeedId);
  // A missing speed or an airflow of zero or less gives 0.
  return speed && SupplyAir > 0 ? speed->Evaluate(SupplyAir) : 0;
}

double Cls_Brisa::CalcExhaustESP(int ExhaustSpeedId, double ExhaustAir)
{
  // The exhaust side uses the same speed-curve evaluation; only the ID selects which curve.
  return CalcSupplyESP(ExhaustSpeedId, ExhaustAir);
}

// ---- families ---------------------------------------------------------------

void Cls_Brisa::FillFamily(std::uint16_t nFamilies, std::vector<std::pair<std::string, int>>& pList)
{
  constexpr int kLastFamilyCode = 8;
  // Only bits 0 … 8 of the mask are read, and higher bits are ignored. For example, 0x0005 yields
  // codes 0 and 2.
  for (int code = 0; code <= kLastFamilyCode; ++code) {
    if (!(nFamilies & (1u << code)))
      continue;
    std::string name = Family2Str(code);
    // Duplicates are checked by name, including entries already in pList before the call, so the
    // first code listed under a name wins.
    const bool listed =
      std::any_of(pList.begin(), pList.end(), [&](const auto& entry) { return entry.first == name; });
    if (!listed)
      pList.emplace_back(std::move(name), code);
  }
}

} // namespace aw
