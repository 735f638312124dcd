#include "engine/SelectionModel.h"

#include "air/NumberFormat.h"
#include "catalogue/CatalogueText.h"
#include "engine/FamilyTraits.h"
#include "db/DbObject.h"
#include "platform/CaseFolding.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace aw {

namespace {

bool SameObject(const CTDbObject* pA, const CTDbObject* pB)
{
  return pA && pB && pA->TableIndex() == pB->TableIndex() && pA->GetID() == pB->GetID();
}

// The catalogue unit a solution was found on (its caches are loaded).
Cls_Brisa& SearchedUnit(Cls_Brisa& pSolution)
{
  return pSolution.v_searchedUnit ? *pSolution.v_searchedUnit : pSolution;
}

int SpeedId(const Cls_BrisaSpeed* pSpeed)
{
  return pSpeed ? pSpeed->GetID() : 0;
}

// A value of an input as its field shows it, with the unit text. A relative
// humidity is a percentage in every unit system.
std::string InputValueText(const CTUnitInput& input, double value)
{
  const int resolution = input.Resolution();
  int decimals = resolution == 1 ? 0 : resolution == 10 ? 1 : resolution == 100 ? 2 : 3;
  if (input.Unit() == U_Humidity)
    return Number2FmtStr(value, 1, decimals, TU_Form::GetDecimalSeparator()) + " %";
  if (input.Unit() == U_None)
    return Number2FmtStr(value, 1, decimals, TU_Form::GetDecimalSeparator());
  const int index = TU_Form::GetNewIndex(input.Unit());
  if (index != 0)
    decimals = std::min(decimals, TU_Form::GetDigits(input.Unit(), index));
  const double shown = TU_Form::ConvertValue(value, input.Unit(), 0, index, true);
  return Number2FmtStr(shown, 1, decimals, TU_Form::GetDecimalSeparator()) + " " +
         TU_Form::GetCurrentString(input.Unit());
}

} // namespace

CTSelectionMessage NoticeMessage(const CTInputNotice& notice, const std::string& szCaption)
{
  const int number = notice.Reason == TLimitReason::Requirement ? kMsgInputChanged : kMsgInputLimited;
  return {0, number,
          {szCaption.empty() ? notice.szCaption : szCaption, InputValueText(*notice.pInput, notice.Typed),
           InputValueText(*notice.pInput, notice.Used)}};
}

CTSelectionModel::CTSelectionModel(CTBaseFactory* pFactory)
  : v_factory(pFactory ? pFactory : CTDbObject::GetDefaultFactory())
{
  if (v_factory) {
    v_devices = AllRecordsOf<Cls_Brisa>(false, v_factory);
    v_devices.Sort(Cls_Brisa::CompareBrisas);
    v_options = AllRecordsOf<Cls_DeviceOption>(true, v_factory);
  }
  InitialiseInputs();
  v_dataHaveChanged = false;
}

CTSelectionModel::~CTSelectionModel()
{
  // Solutions refer to the speeds of the catalogue units: they go first.
  v_usedOptionRows.clear();
  v_availOptionRows.clear();
  v_solutionObjects.clear();
}

void CTSelectionModel::InitialiseInputs()
{
  v_converting = true;
  v_minAirflow = 1;
  v_maxAirflow = 8889;
  v_airflowPerPerson.SetupWindow(U_Airflow, 1, 30, 5, 10);
  v_roomSurface.SetupWindow(U_Surface, 1, 1000, 100, 1);
  v_areaPerPerson.SetupWindow(U_Surface, 1, 20, 5, 10);
  v_numberOfPersons.SetupWindow(U_None, 1, 100, 20, 1);
  v_totalSupply.SetupWindow(U_Airflow, 1, 8889, 100, 1);
  v_totalExhaust.SetupWindow(U_Airflow, 1, 8889, 100, 1);
  v_altitude.SetupWindow(U_Length, -500, 2000, 0, 1);
  v_designSupplyESP.SetupWindow(U_Pressure, 0, 350, 150, 10);
  v_designExhaustESP.SetupWindow(U_Pressure, 0, 350, 150, 10);
  // Nothing typed yet: an input enabled now or later starts from its initial value.
  const auto forgetKept = [this] {
    for (CTUnitInput* input : {&v_airflowPerPerson, &v_roomSurface, &v_areaPerPerson, &v_numberOfPersons,
                               &v_totalSupply, &v_totalExhaust})
      input->ForgetKept();
  };
  forgetKept();
  v_requirement = TRequirement::AreaPerPerson;
  v_airflowPerPerson.EnableIt(true);
  v_roomSurface.EnableIt(true);
  v_areaPerPerson.EnableIt(true);
  v_numberOfPersons.EnableIt(false);
  v_totalSupplyTicked = v_totalExhaustTicked = false;
  v_totalSupply.EnableIt(false);
  v_totalExhaust.EnableIt(false);
  forgetKept();
  v_supplyFilter = v_exhaustFilter = 0;
  v_cooling.InitFields();
  v_heating.InitFields();
  v_cooling.SetFamily(v_family);
  v_heating.SetFamily(v_family);
  v_converting = false;
  CalcSupply();
}

void CTSelectionModel::BeginBulkChange()
{
  ++v_bulkDepth;
  v_converting = true;
}

void CTSelectionModel::EndBulkChange()
{
  if (v_bulkDepth > 0 && --v_bulkDepth > 0)
    return;
  v_converting = false;
  CalcSupply();
}

// ---- choices and handlers -----------------------------------------------------

void CTSelectionModel::SetSupplyFilter(int nIndex)
{
  v_supplyFilter = std::clamp(nIndex, 0, 3);
  SimpleRecalculation();
}

void CTSelectionModel::SetExhaustFilter(int nIndex)
{
  v_exhaustFilter = std::clamp(nIndex, 0, 3);
  SimpleRecalculation();
}

void CTSelectionModel::SetPlenum(int nChoice)
{
  v_plenum = nChoice == Cls_Brisa::kPlenumOAEA || nChoice == Cls_Brisa::kPlenumAll ? nChoice : 0;
  SimpleRecalculation();
}

void CTSelectionModel::SetMaxSpeed(int nIndex)
{
  if (nIndex >= 0 && nIndex < v_speedTypes.Count()) {
    v_maxSpeedIndex = nIndex;
    v_maxSpeedName = v_speedTypes[nIndex]->GetName();
  }
  SimpleRecalculation();
}

void CTSelectionModel::SetMaxSpeedName(const std::string& szName)
{
  v_maxSpeedName = szName;
  for (int i = 0; i < v_speedTypes.Count(); ++i)
    if (platform::EqualsIgnoreCase(v_speedTypes[i]->GetName(), szName))
      v_maxSpeedIndex = i;
  SimpleRecalculation();
}

std::string CTSelectionModel::MaxSpeedName() const
{
  return v_maxSpeedIndex >= 0 && v_maxSpeedIndex < v_speedTypes.Count() ? v_speedTypes[v_maxSpeedIndex]->GetName()
                                                                          : std::string();
}

void CTSelectionModel::SetUpsideDown(bool bTicked)
{
  v_upsideDown = bTicked;
  SimpleRecalculation();
}

void CTSelectionModel::SetConditions(CTTempConditions& conditions, const CTConditionSelection& selection)
{
  v_air.SetAltitude(v_altitude.GetVal());
  conditions.SetSelection(selection, v_air);
  EfficiencyCallBack();
}

void CTSelectionModel::CapacityCallBack()
{
  MarkChanged();
  CalcSupply();
}

int CTSelectionModel::EspResolution()
{
  constexpr int kInH2O = 3;
  return TU_Form::GetNewIndex(U_Pressure) == kInH2O ? 100 : 10;
}

void CTSelectionModel::PressureUnitChanged()
{
  bool bMoved = false;
  for (CTUnitInput* esp : {&v_designSupplyESP, &v_designExhaustESP}) {
    const double before = esp->GetVal();
    esp->ShowIn(TU_Form::GetNewIndex(U_Pressure), EspResolution());
    bMoved = bMoved || esp->GetVal() != before;
  }
  if (!bMoved || v_converting)
    return;
  // The rounded pressures search again; the pick stays: the same unit and
  // speeds when still offered, else the same row.
  const TPickKey key = PickKey();
  const int row = v_selectedRow;
  CalcSupply();
  const int again = RowOfSolution(key);
  const int kept = again >= 0 ? again : row < static_cast<int>(v_selectionList.size()) ? row : -1;
  if (kept >= 0 && kept != v_selectedRow)
    SelectedDevicesClick(kept);
}

CTSelectionModel::TPickKey CTSelectionModel::PickKey() const
{
  TPickKey key;
  if (!v_currBrisa)
    return key;
  key.nClsID = v_currBrisa->TableIndex();
  key.nObjID = v_currBrisa->GetID();
  v_currBrisa->GetSpeedIds(key.nSupplySpeedId, key.nExhaustSpeedId);
  return key;
}

int CTSelectionModel::RowOfSolution(const TPickKey& key) const
{
  for (std::size_t row = 0; row < v_selectionList.size(); ++row) {
    const CTSolution& solution = v_selectionList[row];
    // As the solution object's speed ids: none without a supply speed.
    const int supply = SpeedId(solution.pSupplySpeed);
    const int exhaust = solution.pSupplySpeed ? SpeedId(solution.pExhaustSpeed) : 0;
    if (solution.pUnit->TableIndex() == key.nClsID && solution.pUnit->GetID() == key.nObjID &&
        supply == key.nSupplySpeedId && exhaust == key.nExhaustSpeedId)
      return static_cast<int>(row);
  }
  return -1;
}

CTSelectionModel::TState CTSelectionModel::State() const
{
  TState s{v_airflowPerPerson, v_roomSurface, v_areaPerPerson, v_numberOfPersons, v_totalSupply, v_totalExhaust,
           v_altitude, v_designSupplyESP, v_designExhaustESP, v_cooling, v_heating};
  s.requirement = v_requirement;
  s.bTotalSupplyTicked = v_totalSupplyTicked;
  s.bTotalExhaustTicked = v_totalExhaustTicked;
  s.nFamily = v_family;
  s.szMaxSpeedName = v_maxSpeedName;
  s.nSupplyFilter = v_supplyFilter;
  s.nExhaustFilter = v_exhaustFilter;
  s.nPlenum = v_plenum;
  s.bUpsideDown = v_upsideDown;
  s.minAirflow = v_minAirflow;
  s.maxAirflow = v_maxAirflow;
  s.nSelectedRow = v_selectedRow;
  s.pick = PickKey();
  if (v_currBrisa)
    for (const Cls_DevOptCombination* combination : v_currBrisa->GetUsedOptions()) {
      std::int32_t clsID = 0, objID = 0;
      combination->GetDeviceOption_REF(clsID, objID);
      s.usedOptions.emplace_back(clsID, objID);
    }
  return s;
}

void CTSelectionModel::Restore(const TState& s)
{
  v_airflowPerPerson = s.airflowPerPerson;
  v_roomSurface = s.roomSurface;
  v_areaPerPerson = s.areaPerPerson;
  v_numberOfPersons = s.numberOfPersons;
  v_totalSupply = s.totalSupply;
  v_totalExhaust = s.totalExhaust;
  v_altitude = s.altitude;
  v_designSupplyESP = s.designSupplyESP;
  v_designExhaustESP = s.designExhaustESP;
  v_cooling = s.cooling;
  v_heating = s.heating;
  v_requirement = s.requirement;
  v_totalSupplyTicked = s.bTotalSupplyTicked;
  v_totalExhaustTicked = s.bTotalExhaustTicked;
  v_family = s.nFamily;
  v_maxSpeedName = s.szMaxSpeedName;
  v_supplyFilter = s.nSupplyFilter;
  v_exhaustFilter = s.nExhaustFilter;
  v_plenum = s.nPlenum;
  v_upsideDown = s.bUpsideDown;
  // The family's range as it was: the search runs on the inputs as they were.
  v_minAirflow = s.minAirflow;
  v_maxAirflow = s.maxAirflow;
  v_bulkDepth = 0;
  v_converting = false;
  v_message.reset();
  CalcSupply();
  const int row = RowOfSolution(s.pick);
  const int pick = row >= 0 ? row : s.nSelectedRow < static_cast<int>(v_selectionList.size()) ? s.nSelectedRow : -1;
  if (pick != v_selectedRow)
    SelectedDevicesClick(pick);
  RestoreUsedOptions(s.usedOptions);
}

void CTSelectionModel::AltitudeCallBack()
{
  MarkChanged();
  SelectedDevicesClick(v_selectedRow);
}

void CTSelectionModel::EfficiencyCallBack()
{
  MarkChanged();
  SelectedDevicesClick(v_selectedRow);
}

void CTSelectionModel::SimpleRecalculation()
{
  MarkChanged();
  if (!v_converting)
    SelectDevices();
}

// The area per person comes back as the user left it; the surface follows
// from the persons, so that the airflow stays what it was.
void CTSelectionModel::AreaPerPersonClick()
{
  if (v_requirement == TRequirement::AreaPerPerson)
    return; // the mode in effect: nothing changes
  v_requirement = TRequirement::AreaPerPerson;
  v_areaPerPerson.EnableIt(true);
  const double persons = v_numberOfPersons.GetVal();
  v_numberOfPersons.EnableIt(false);
  v_roomSurface.EnableIt(true);
  v_roomSurface.SetVal(catalogue::RoundHalfEven(persons * v_areaPerPerson.GetVal()));
  MarkChanged();
  CalcSupply();
}

void CTSelectionModel::NumberOfPersonsClick()
{
  if (v_requirement == TRequirement::NumberOfPersons)
    return;
  v_requirement = TRequirement::NumberOfPersons;
  const double area = v_areaPerPerson.GetVal() == 0 ? 5 : v_areaPerPerson.GetVal();
  const double surface = v_roomSurface.GetVal() == 0 ? 100 : v_roomSurface.GetVal();
  v_areaPerPerson.EnableIt(false);
  v_roomSurface.EnableIt(false);
  v_numberOfPersons.EnableIt(true);
  v_numberOfPersons.SetVal(catalogue::RoundHalfEven(surface / area));
  MarkChanged();
  CalcSupply();
}

void CTSelectionModel::TotalSupplyClick(bool bTicked)
{
  v_totalSupplyTicked = bTicked;
  v_airflowPerPerson.EnableIt(!bTicked);
  v_roomSurface.EnableIt(!bTicked);
  if (bTicked) {
    v_areaPerPerson.EnableIt(false);
    v_numberOfPersons.EnableIt(false);
    v_totalSupply.EnableIt(true);
  } else {
    v_totalSupply.EnableIt(false);
    // The input of the mode comes back with the value the user left in it.
    (v_requirement == TRequirement::NumberOfPersons ? v_numberOfPersons : v_areaPerPerson).EnableIt(true);
  }
  MarkChanged();
  CalcSupply();
}

void CTSelectionModel::TotalExhaustClick(bool bTicked)
{
  v_totalExhaustTicked = bTicked;
  v_totalExhaust.EnableIt(bTicked);
  MarkChanged();
  CalcSupply();
}

void CTSelectionModel::SetFamily(int nFamily)
{
  v_family = nFamily;
  v_projectNotice.reset();
  if (!v_converting)
    FamilyChange();
}

void CTSelectionModel::SetRequirementMode(TRequirement mode)
{
  if (mode == TRequirement::NumberOfPersons)
    NumberOfPersonsClick();
  else
    AreaPerPersonClick();
}

void CTSelectionModel::SetTotalSupply(double Q)
{
  if (!v_totalSupplyTicked)
    TotalSupplyClick(true);
  v_totalSupply.SetVal(Q);
  CapacityCallBack();
}

void CTSelectionModel::SetTotalExhaust(double Q)
{
  if (!v_totalExhaustTicked)
    TotalExhaustClick(true);
  v_totalExhaust.SetVal(Q);
  CapacityCallBack();
}

void CTSelectionModel::Pick(int nRow)
{
  SelectedDevicesClick(nRow);
}

void CTSelectionModel::SelectedDevicesClick(int nRow)
{
  v_selectedRow = nRow;
  v_projectNotice.reset();
  if (v_converting)
    return;
  v_message.reset();
  ComputeResults();
}

// ---- required airflows and the family ------------------------------------------

void CTSelectionModel::CalcSupply()
{
  if (v_converting)
    return;
  double Q = 0; // l/s
  const double perPerson = v_airflowPerPerson.GetVal();
  if (v_totalSupplyTicked) {
    Q = v_totalSupply.GetVal();
  } else if (v_requirement == TRequirement::AreaPerPerson) {
    Q = perPerson * v_roomSurface.GetVal() / v_areaPerPerson.GetVal();
    if (Q < v_minAirflow || Q > v_maxAirflow) {
      Q = std::clamp(Q, v_minAirflow, v_maxAirflow);
      v_areaPerPerson.Limit(perPerson * v_roomSurface.GetVal() / Q, TLimitReason::Requirement);
    }
  } else {
    Q = perPerson * v_numberOfPersons.GetVal();
    if (Q < v_minAirflow || Q > v_maxAirflow) {
      Q = std::clamp(Q, v_minAirflow, v_maxAirflow);
      v_numberOfPersons.Limit(catalogue::RoundHalfEven(Q / perPerson), TLimitReason::Requirement);
    }
  }
  // A typed total stays as typed; a derived one takes the input's resolution.
  if (!v_totalSupplyTicked)
    v_totalSupply.SetVal(Q);
  if (!v_totalExhaustTicked || v_totalExhaust.GetVal() == 0)
    v_totalExhaust.SetStoredVal(v_totalSupply.GetVal());
  FamilyChange();
}

void CTSelectionModel::FamilyChange()
{
  MarkChanged();
  v_cooling.SetFamily(v_family);
  v_heating.SetFamily(v_family);
  v_baseDevices.Clear();
  for (Cls_Brisa* unit : v_devices)
    if (unit->GetType() == v_family)
      v_baseDevices.Add(unit);
  v_speedTypes = Cls_Brisa::AvailableSpeedTypes(v_baseDevices);

  if (!v_baseDevices.IsEmpty()) {
    double minAirflow = 0, maxAirflow = 0, maxEsp = 0;
    Cls_Brisa::GetRanges(v_baseDevices, minAirflow, maxAirflow, maxEsp);
    // Whole l/s inside the units' range, so that the extreme inputs are offered.
    const double low = std::ceil(minAirflow / kAirflowFactor - 1e-9);
    const double high = std::max(low, std::floor(maxAirflow / kAirflowFactor + 1e-9));
    if (low != v_minAirflow || high != v_maxAirflow) {
      v_converting = true;
      const int resolution = EspResolution();
      const double espMax = catalogue::RoundHalfEven(maxEsp);
      // What the user asked for stays asked for: a value the new range cannot hold is reported.
      for (CTUnitInput* esp : {&v_designSupplyESP, &v_designExhaustESP}) {
        const double asked = esp->Requested().value_or(esp->GetVal());
        esp->SetupWindow(U_Pressure, 0, espMax, asked, resolution);
        esp->KeepRequested(asked, TLimitReason::Range);
      }
      v_minAirflow = low;
      v_maxAirflow = high;
      for (CTUnitInput* total : {&v_totalSupply, &v_totalExhaust}) {
        const double asked = total->Requested().value_or(total->GetVal());
        const bool enabled = total->Enabled();
        total->SetupWindow(U_Airflow, low, high, catalogue::RoundHalfEven(std::clamp(asked, low, high)), 1);
        if (enabled)
          total->KeepRequested(asked, TLimitReason::Range);
      }
      v_converting = false;
      CalcSupply(); // comes back here with the range unchanged and selects
      return;
    }
  }
  // The chosen maximum speed is kept by name; a family without it offers its highest speed type.
  v_maxSpeedIndex = v_speedTypes.Count() - 1;
  for (int i = 0; i < v_speedTypes.Count(); ++i)
    if (!v_maxSpeedName.empty() && platform::EqualsIgnoreCase(v_speedTypes[i]->GetName(), v_maxSpeedName))
      v_maxSpeedIndex = i;
  SelectDevices();
}

// ---- the offered solutions -------------------------------------------------------

int CTSelectionModel::SearchFilter(int nIndex) const
{
  // The filter choice is offered for Brisa units only.
  return v_family == Cls_Brisa::kFamilyBrisa ? nIndex : 0;
}

void CTSelectionModel::SelectDevices()
{
  v_message.reset();
  const Cls_BrisaSpType* maxSpeed =
    v_maxSpeedIndex >= 0 && v_maxSpeedIndex < v_speedTypes.Count() ? v_speedTypes[v_maxSpeedIndex] : nullptr;
  // A family without an exhaust side searches with the supply's airflow and
  // pressure; the exhaust inputs keep what the user typed for another family.
  const bool exhaust = FamilyTraits(v_family).bHasExhaust;
  v_supplyAir = v_totalSupply.GetVal() * kAirflowFactor;
  v_exhaustAir = (exhaust ? v_totalExhaust : v_totalSupply).GetVal() * kAirflowFactor;
  const double supplyESP = v_designSupplyESP.GetVal();
  const double exhaustESP = exhaust ? v_designExhaustESP.GetVal() : supplyESP;

  v_currBrisa = nullptr;
  v_selectedRow = -1;
  v_usedOptionRows.clear();
  v_availOptionRows.clear();
  v_solutionObjects.clear();
  v_rejections.clear();
  // One search: the full list for the plenum choice, and whether a unit with
  // a plenum offers something with any choice (then the choice is offered).
  int code = 0;
  v_selectionList = Cls_Brisa::SelectedDevices(v_baseDevices, maxSpeed, v_supplyAir, v_exhaustAir, supplyESP,
                                               exhaustESP, SearchFilter(v_supplyFilter), SearchFilter(v_exhaustFilter),
                                               v_plenum, code, &v_rejections, &v_plenumAvailable);
  v_solutionObjects.resize(v_selectionList.size());
  if (v_selectionList.empty()) {
    ClearResults();
    ShowSelectionError(code);
  }
  v_selectedRow = v_selectionList.empty() ? -1 : 0;
  ComputeResults();
}

Cls_Brisa* CTSelectionModel::SolutionObject(int nRow)
{
  std::unique_ptr<Cls_Brisa>& object = v_solutionObjects[static_cast<std::size_t>(nRow)];
  if (!object)
    object = Cls_Brisa::MakeSolutionObject(v_selectionList[static_cast<std::size_t>(nRow)]);
  return object.get();
}

std::vector<CTSolutionRow> CTSelectionModel::SolutionRows() const
{
  std::vector<CTSolutionRow> rows;
  for (const CTSolution& solution : v_selectionList) {
    Cls_Brisa& unit = *solution.pUnit;
    CTSolutionRow row;
    row.szUnit = unit.GetName();
    if (v_family != Cls_Brisa::kFamilyPelmarMF)
      std::tie(row.szSupplySpeed, row.szExhaustSpeed) = Cls_Brisa::SpeedNames(solution);
    row.bHasPlenum = unit.GetPlenumOption() != nullptr;
    row.SelKey = solution.SelKey;
    row.AirflowShare_pct = AirflowShare(unit);
    const auto [supply, exhaust] = EspOf(unit, solution.pSupplySpeed, solution.pExhaustSpeed);
    row.SupplyAvailable_Pa = supply.Available();
    row.ExhaustAvailable_Pa = exhaust.Available();
    row.bHasExhaust = FamilyTraits(v_family).bHasExhaust;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> CTSelectionModel::UnitsWithPlenum() const
{
  std::vector<std::string> names;
  for (Cls_Brisa* unit : v_devices)
    if (unit->GetPlenumOption())
      names.push_back(unit->GetName());
  return names;
}

std::string CTSelectionModel::UnitName(int nClsID, int nObjID) const
{
  for (const Cls_Brisa* unit : v_devices)
    if (unit->TableIndex() == nClsID && unit->GetID() == nObjID)
      return unit->GetName();
  return {};
}

std::vector<std::pair<std::string, int>> CTSelectionModel::Families() const
{
  std::uint16_t bits = 0;
  for (const Cls_Brisa* unit : v_devices)
    if (unit->GetType() >= 0 && unit->GetType() < 16)
      bits = static_cast<std::uint16_t>(bits | (1u << unit->GetType()));
  std::vector<std::pair<std::string, int>> families;
  Cls_Brisa::FillFamily(bits, families);
  return families;
}

// ---- results ---------------------------------------------------------------------

void CTSelectionModel::ClearResults()
{
  v_coolingResults = {};
  v_heatingResults = {};
  v_supplyEsp = {};
  v_exhaustEsp = {};
  v_cooling.ClearCalculatedHeaters();
  v_heating.ClearCalculatedHeaters();
}

bool CTSelectionModel::UpsideDownVisible() const
{
  return v_currBrisa && v_currBrisa->GetCanBeUpsideDown();
}

bool CTSelectionModel::HasHumidifier() const
{
  return v_currBrisa && v_currBrisa->GetNomHumidity() > 0;
}

double CTSelectionModel::ExhaustSupplyRatio() const
{
  return v_supplyAir > 0 ? v_exhaustAir / v_supplyAir : 0;
}

double CTSelectionModel::SupplyNominalRatio() const
{
  const double nominal = v_currBrisa ? v_currBrisa->GetNomAirflow() : 0;
  return nominal > 0 ? v_supplyAir / nominal : 0;
}

void CTSelectionModel::ShowSelectionError(int nCode)
{
  if (v_message)
    return; // one message per recalculation: the first one
  if (nCode == 0)
    ShowMessage({0, kMsgNoSolution, {}});
  else
    ShowMessage(SelectionErrorMessage(nCode, v_currBrisa, v_heating.Discharge().GetVal(), v_supplyAir, v_exhaustAir));
}

void CTSelectionModel::ComputeResults()
{
  ClearResults();
  // The message stays with the mode whose input was corrected.
  auto inputError = [this](CTModeResults& mode, int nMsgNo) {
    mode.Message = CTSelectionMessage{0, nMsgNo, {}};
    if (!v_message)
      ShowMessage(*mode.Message);
  };
  if (v_cooling.CheckCooling())
    return inputError(v_coolingResults, kMsgCoolingAmbientBelowRoom);
  if (v_heating.CheckHeating())
    return inputError(v_heatingResults, kMsgHeatingAmbientAboveRoom);
  if (v_cooling.CheckWBTemp())
    return inputError(v_coolingResults, kMsgWetBulbAboveDryBulb);
  if (v_heating.CheckWBTemp())
    return inputError(v_heatingResults, kMsgWetBulbAboveDryBulb);
  if (v_selectedRow < 0 || v_selectedRow >= static_cast<int>(v_selectionList.size())) {
    v_currBrisa = nullptr;
    return;
  }
  v_currBrisa = SolutionObject(v_selectedRow);
  const bool upsideDown = InstalledUpsideDown();
  v_air.SetAltitude(v_altitude.GetVal());
  FillEsp();
  if (ComputeCooling(upsideDown))
    ComputeHeating(upsideDown);
  else if (v_coolingResults.Message) // the heating panel says why it stays empty
    v_heatingResults.Message = CTSelectionMessage{0, kMsgHeatingNotComputed, {}, {*v_coolingResults.Message}};
}

void CTSelectionModel::FillEsp()
{
  std::tie(v_supplyEsp, v_exhaustEsp) =
    EspOf(SearchedUnit(*v_currBrisa), v_currBrisa->GetSupplySpeed(), v_currBrisa->GetExhaustSpeed());
}

std::pair<CTEspData, CTEspData> CTSelectionModel::EspOf(Cls_Brisa& unit, const Cls_BrisaSpeed* pSupply,
                                                        const Cls_BrisaSpeed* pExhaust) const
{
  double plenumSupply = 0, plenumExhaust = 0;
  unit.GetPlenumESP(v_plenum, v_supplyAir, v_exhaustAir, plenumSupply, plenumExhaust);
  auto side = [&](const Cls_BrisaSpeed* speed, double airflow, double design, int filter, double plenum) {
    CTEspData esp;
    esp.PlenumDrop = plenum;
    esp.FilterDrop = unit.GetFilterESP(SearchFilter(filter), airflow);
    esp.FanPressure = speed ? speed->Evaluate(airflow) : 0;
    esp.AdditionalResistance = esp.FanPressure - design - esp.FilterDrop - esp.PlenumDrop;
    return esp;
  };
  std::pair<CTEspData, CTEspData> sides;
  sides.first = side(pSupply, v_supplyAir, v_designSupplyESP.GetVal(), v_supplyFilter,
                     plenumSupply);
  if (FamilyTraits(v_family).bHasExhaust)
    sides.second = side(pExhaust, v_exhaustAir, v_designExhaustESP.GetVal(), v_exhaustFilter,
                        plenumExhaust);
  return sides;
}

double CTSelectionModel::AirflowShare(const Cls_Brisa& unit) const
{
  const double maxAirflow = unit.GetMaxAirflow();
  const double required = FamilyTraits(v_family).bHasExhaust ? std::max(v_supplyAir, v_exhaustAir) : v_supplyAir;
  return maxAirflow > 0 ? required / maxAirflow * 100 : 0;
}

CTSelectionFigures CTSelectionModel::Figures() const
{
  CTSelectionFigures f;
  f.bHasExhaust = FamilyTraits(v_family).bHasExhaust;
  f.RequiredSupply_ls = v_supplyAir / kAirflowFactor;
  f.RequiredExhaust_ls = v_exhaustAir / kAirflowFactor;
  if (!v_currBrisa)
    return f;
  f.bPicked = true;
  f.AirflowShare_pct = AirflowShare(*v_currBrisa);
  f.SupplyAvailable_Pa = v_supplyEsp.Available();
  f.ExhaustAvailable_Pa = v_exhaustEsp.Available();
  // A speed's power input (W) is that of the unit running at that speed; with
  // two speeds the unit runs each fan at its own, so it draws their mean.
  const Cls_BrisaSpeed* supply = v_currBrisa->GetSupplySpeed();
  const Cls_BrisaSpeed* exhaust = f.bHasExhaust ? v_currBrisa->GetExhaustSpeed() : supply;
  if (!supply || !exhaust || !(supply->GetPowerInput() > 0) || !(exhaust->GetPowerInput() > 0))
    return f;
  const double power_W = (supply->GetPowerInput() + exhaust->GetPowerInput()) / 2;
  f.PowerInput_kW = power_W / 1000;
  const double airflow_m3s = (f.bHasExhaust ? std::max(v_supplyAir, v_exhaustAir) : v_supplyAir) / 3600;
  if (airflow_m3s > 0)
    f.SpecificFanPower_Wm3s = power_W / airflow_m3s;
  return f;
}

std::vector<CTInputNotice> CTSelectionModel::Notices() const
{
  const CTTempConditions::NamedInput inputs[] = {
    {&v_airflowPerPerson, "airflowPerPerson", "Airflow per person"},
    {&v_roomSurface, "roomSurface", "Room surface"},
    {&v_areaPerPerson, "areaPerPerson", "Area per person"},
    {&v_numberOfPersons, "numberOfPersons", "Number of persons"},
    {&v_totalSupply, "totalSupply", "Total supply"},
    {&v_totalExhaust, "totalExhaust", "Total exhaust"},
    {&v_altitude, "altitude", "Altitude"},
    {&v_designSupplyESP, "designSupplyESP", "Design supply ESP"},
    {&v_designExhaustESP, "designExhaustESP", "Design exhaust ESP"},
  };
  std::vector<CTInputNotice> notices;
  auto add = [&](const CTUnitInput& input, std::string key, std::string caption) {
    if (input.Requested())
      notices.push_back({&input, std::move(key), std::move(caption), *input.Requested(), input.GetVal(),
                         input.LimitReason()});
  };
  for (const CTTempConditions::NamedInput& n : inputs)
    add(*n.pInput, n.szKey, n.szCaption);
  for (const CTTempConditions* c : {&v_cooling, &v_heating}) {
    const std::string mode = c->IsCooling() ? "cooling" : "heating";
    const std::string title = c->IsCooling() ? "Cooling" : "Heating";
    for (const CTTempConditions::NamedInput& n : c->Inputs())
      add(*n.pInput, mode + "." + n.szKey, title + ": " + n.szCaption);
  }
  return notices;
}

// Computes a mode with the panel's selection; with "Calculated inlet" and a
// heater option that covers the heater just calculated, once more with that
// option, so that the result depends on this unit and these inputs only.
template <class Compute>
int CTSelectionModel::ComputeMode(CTTempConditions& conditions, CTModeResults& r, Compute compute)
{
  conditions.SetupInlet(SearchedUnit(*v_currBrisa).GetHeaterOptions());
  int code = compute(conditions.GetSelection(v_air));
  if (code == 0 && conditions.FitInletOption(r.InletHeater.CalcHeater))
    code = compute(conditions.GetSelection(v_air));
  if (code == 0)
    code = conditions.CheckHeaters(r.InletHeater.CalcHeater, r.SupplyHeater.CalcHeater);
  if (code != 0) {
    r.nCode = code;
    r.Message = SelectionErrorMessage(code, v_currBrisa, v_heating.Discharge().GetVal(), v_supplyAir, v_exhaustAir);
    ShowSelectionError(code);
    return code;
  }
  // Pelmar-MF shows the supply temperature the air reaches.
  r.SupplyTemp = v_family == Cls_Brisa::kFamilyPelmarMF ? r.States.SA.DBT : kNoValue;
  r.bComputed = true;
  return 0;
}

bool CTSelectionModel::ComputeCooling(bool bUpsideDown)
{
  Cls_Brisa& unit = *v_currBrisa;
  CTModeResults& r = v_coolingResults;
  if (v_family == Cls_Brisa::kFamilyPelmarMF) {
    int low = 0, high = 0;
    unit.GetCoolDischargeRange(low, high);
    v_cooling.SetDischarge(low, high);
  }
  const int code = ComputeMode(v_cooling, r, [&](const CTConditionSelection& sel) {
    r = {};
    r.InletHeater = {sel.UserInletHeater, 0};
    r.Discharge = sel.Discharge;
    return unit.SelectForCooling(sel.IndoorDBT, sel.IndoorRH, sel.AmbientDBT, sel.AmbientRH, v_supplyAir,
                                 v_exhaustAir, v_air, EvaporatingTemp(), sel.Discharge, bUpsideDown, r.States,
                                 r.TotalCap, r.SensibleCap, r.TemperatureEff, r.EnthalpyEff, r.AmbientLimit,
                                 r.InletHeater);
  });
  if (code != 0)
    return false;
  unit.CalcCoolSavings(r.States, v_supplyAir, v_air, r.LatentSavings, r.SensibleSavings);
  AddNotices(r, unit.DischargeLimit());
  return true;
}

bool CTSelectionModel::ComputeHeating(bool bUpsideDown)
{
  Cls_Brisa& unit = *v_currBrisa;
  CTModeResults& r = v_heatingResults;
  if (v_family == Cls_Brisa::kFamilyPelmarMF) {
    int low = 0, high = 0;
    unit.GetHeatDischargeRange(low, high);
    v_heating.SetDischarge(low, high);
  }
  const int code = ComputeMode(v_heating, r, [&](const CTConditionSelection& sel) {
    r = {};
    r.InletHeater = {sel.UserInletHeater, 0};
    r.SupplyHeater = {sel.UserSupplyHeater, 0};
    r.Discharge = sel.UserSupplyTemp; // Pelmar-MF: the discharge
    return unit.SelectForHeating(sel.IndoorDBT, sel.IndoorRH, sel.AmbientDBT, sel.AmbientRH, v_supplyAir,
                                 v_exhaustAir, v_air, sel.UserSupplyTemp, bUpsideDown, r.States, r.HeatCap,
                                 r.TemperatureEff, r.EnthalpyEff, r.AmbientLimit, r.Humidification, r.InletHeater,
                                 r.SupplyHeater);
  });
  if (code != 0)
    return false;
  unit.CalcHeatSavings(r.States, v_supplyAir, v_air, r.LatentSavings, r.SensibleSavings);
  AddNotices(r, unit.DischargeLimit());
  return true;
}

void CTSelectionModel::AddNotices(CTModeResults& r, Cls_Brisa::TDischargeLimit limit) const
{
  const double total = r.LatentSavings + r.SensibleSavings;
  if (total < 0)
    r.Notices.push_back(AddedLoadMessage(-total));
  // A discharge the calculation reached, or a mode that did not run, says nothing.
  constexpr double kDischargeTolerance = 0.1; // K
  using Limit = Cls_Brisa::TDischargeLimit;
  if (limit == Limit::None || !(std::fabs(r.States.SA.DBT - r.Discharge) > kDischargeTolerance))
    return;
  const int message = limit == Limit::MaxCapacity ? kMsgDischargeAtMaxCapacity
                      : limit == Limit::Uncooled  ? kMsgDischargeUncooled
                                                  : kMsgDischargeAtRatedCapacity;
  r.Notices.push_back(DischargeMissedMessage(message, r.Discharge, r.States.SA.DBT));
}

// ---- options -----------------------------------------------------------------------

void CTSelectionModel::FillOptions()
{
  v_usedOptionRows.clear();
  v_availOptionRows.clear();
  if (!v_currBrisa)
    return;
  Cls_Brisa& unit = SearchedUnit(*v_currBrisa);
  const Cls_DeviceOption* coolHeater = v_cooling.GetSelectedHeaterOption();
  const Cls_DeviceOption* heatHeater = v_heating.GetSelectedHeaterOption();
  const Cls_DeviceOption* supplyFilter = unit.GetFilterOption(SearchFilter(v_supplyFilter));
  const Cls_DeviceOption* exhaustFilter = unit.GetFilterOption(SearchFilter(v_exhaustFilter));
  const Cls_DeviceOption* plenum = unit.GetPlenumOption();

  for (Cls_DevOptCombination* combination : v_currBrisa->GetOptionCombinationsForBrisa().Release()) {
    CTOptionRow row;
    row.pCombination.reset(combination);
    std::int32_t clsID = 0, objID = 0;
    combination->GetDeviceOption_REF(clsID, objID);
    const Cls_DeviceOption* option = nullptr;
    for (const Cls_DeviceOption* candidate : v_options)
      if (candidate->TableIndex() == clsID && candidate->GetID() == objID)
        option = candidate;
    if (!option)
      continue;
    bool used = combination->GetIsStandard() || combination->GetIsPreferred();
    for (const Cls_DevOptCombination* stored : v_currBrisa->GetUsedOptions())
      used = used || SameObject(stored, combination);
    row.bStandard = combination->GetIsStandard();
    row.szName = option->GetName();
    row.nType = option->GetType();
    row.nQuantity = combination->v_nbSelected;
    int count = -1; // the quantity the selection itself asks for
    if (row.nType == Cls_DeviceOption::kTypeHeater)
      count = (SameObject(coolHeater, option) ? 1 : 0) + (SameObject(heatHeater, option) ? 1 : 0);
    else if (row.nType == Cls_DeviceOption::kTypeFilter)
      count = (SameObject(supplyFilter, option) ? 1 : 0) + (SameObject(exhaustFilter, option) ? 1 : 0);
    else if (row.nType == Cls_DeviceOption::kTypePlenum) {
      const int half = (combination->GetNrRequired() + 1) / 2;
      count = !SameObject(plenum, option) ? 0 : v_plenum == Cls_Brisa::kPlenumOAEA ? half
                                              : v_plenum == Cls_Brisa::kPlenumAll  ? half * 2
                                                                                    : 0;
    }
    if (count == 0)
      continue;
    if (count > 0) {
      row.bStandard = used = true;
      row.nQuantity = combination->v_nbSelected = count;
    }
    if (count > 0 && row.nType == Cls_DeviceOption::kTypeHeater)
      row.AppliedPower_kW = AppliedHeaterPower(*option);
    (used ? v_usedOptionRows : v_availOptionRows).push_back(std::move(row));
  }
  UpdateUsedOptions();
}

std::optional<double> CTSelectionModel::AppliedHeaterPower(const Cls_DeviceOption& option) const
{
  if (FamilyTraits(v_family).bExchanger)
    return std::nullopt; // the exchanger path applies the option's full power
  std::optional<double> applied;
  for (const CTTempConditions* conditions : {&v_cooling, &v_heating}) {
    const CTModeResults& r = conditions->IsCooling() ? v_coolingResults : v_heatingResults;
    if (r.bComputed && SameObject(conditions->GetSelectedHeaterOption(), &option))
      applied = std::max(applied.value_or(0), r.InletHeater.CalcHeater);
  }
  return applied;
}

void CTSelectionModel::RestoreUsedOptions(const std::vector<std::pair<int, int>>& options)
{
  if (!v_currBrisa)
    return;
  OwningObjectList<Cls_DevOptCombination> used;
  for (Cls_DevOptCombination* combination : v_currBrisa->GetOptionCombinationsForBrisa().Release()) {
    std::int32_t clsID = 0, objID = 0;
    combination->GetDeviceOption_REF(clsID, objID);
    if (std::find(options.begin(), options.end(), std::pair<int, int>{clsID, objID}) != options.end())
      used.Add(combination);
    else
      delete combination;
  }
  v_currBrisa->StoreUsedOptions(std::move(used));
  FillOptions();
}

void CTSelectionModel::SelectOption(int nAvailRow)
{
  if (nAvailRow < 0 || nAvailRow >= static_cast<int>(v_availOptionRows.size()))
    return;
  v_usedOptionRows.push_back(std::move(v_availOptionRows[static_cast<std::size_t>(nAvailRow)]));
  v_availOptionRows.erase(v_availOptionRows.begin() + nAvailRow);
  UpdateUsedOptions();
}

bool CTSelectionModel::DeselectOption(int nUsedRow)
{
  if (nUsedRow < 0 || nUsedRow >= static_cast<int>(v_usedOptionRows.size()))
    return false;
  if (v_usedOptionRows[static_cast<std::size_t>(nUsedRow)].bStandard) {
    v_message = CTSelectionMessage{0, kMsgCannotDeselectStandard, {}};
    return false;
  }
  v_availOptionRows.push_back(std::move(v_usedOptionRows[static_cast<std::size_t>(nUsedRow)]));
  v_usedOptionRows.erase(v_usedOptionRows.begin() + nUsedRow);
  UpdateUsedOptions();
  return true;
}

void CTSelectionModel::UpdateUsedOptions()
{
  if (!v_currBrisa)
    return;
  OwningObjectList<Cls_DevOptCombination> used;
  for (const CTOptionRow& row : v_usedOptionRows) {
    auto copy = TakeAs<Cls_DevOptCombination>(
      v_factory->CreateObject(Cls_DevOptCombination::kClassID, row.pCombination->GetID()));
    if (!copy)
      continue;
    copy->v_nbSelected = row.nQuantity;
    used.Add(copy.release());
  }
  v_currBrisa->StoreUsedOptions(std::move(used));
}

} // namespace aw
