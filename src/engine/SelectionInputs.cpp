/*
 * Holds the values the input panels edit and decides what reaches the performance model.
 * CTUnitInput keeps one number in the base unit of its dimension, clamped to its limits and
 * rounded to resolution steps. It remembers an origin (unit index and shown value) so that showing
 * the value in other units starts from the same figure, and it keeps a requested value with a
 * reason whenever the held value differs from what was asked. CTTempConditions owns eight such
 * inputs, switches the humidity inputs between wet bulb and relative humidity, manages the inlet
 * and supply heater choices and options, and turns everything into a CTConditionSelection and
 * back. SetupInlet supplies the option list that FitInletOption and SetHeaterOption index into.
 * CheckHeaters records the calculated heaters that ComputedInletHeater and ComputedSupplyHeater
 * return until ClearCalculatedHeaters is called.
 */
#include "engine/SelectionInputs.h"

#include "catalogue/CatalogueText.h"

#include <algorithm>
#include <cmath>

namespace aw {

// ---- CTUnitInput ------------------------------------------------------------

void CTUnitInput::SetupWindow(U_RepUnit TheUnit, double Min, double Max, double InitVal, int Resolution)
{
  v_unit = TheUnit;
  v_min = Min;
  // An inverted window collapses to one point: Min 18 with Max 10 gives the limits 18..18.
  v_max = std::max(Min, Max);
  v_initVal = InitVal;
  // A resolution of zero or below becomes 1, which keeps the divisions by v_resolution elsewhere
  // defined.
  v_resolution = Resolution > 0 ? Resolution : 1;
  // If SetVal rejects InitVal (absent marker or non-finite), the input still holds a value inside
  // the limits.
  v_value = v_min;
  SetVal(InitVal);
}

void CTUnitInput::SetVal(double TheVal)
{
  // The negated comparison also rejects NaN; a rejected value leaves the value, the request and
  // the origin untouched.
  if (!(TheVal > kNoValue) || !std::isfinite(TheVal))
    return;
  // The value is rounded in steps: at resolution 10, 21.26 becomes 212.6, then 213, then 21.3.
  const double stepped = catalogue::RoundHalfEven(TheVal * v_resolution) / v_resolution;
  // The clamp comes after rounding, so limits that are not on a step still hold exactly.
  v_value = std::clamp(stepped, v_min, v_max);
  // A value set by the program asks for nothing.
  v_requested.reset();
  SetOrigin(0, v_value);
}

void CTUnitInput::SetOrigin(int nUnitIndex, double Shown)
{
  v_originIndex = nUnitIndex;
  v_originVal = Shown;
}

void CTUnitInput::KeepRequested(double Asked, TLimitReason Reason)
{
  // Differences below half a step are the rounding of the shown value, not a limit.
  if (std::fabs(Asked - v_value) * v_resolution < 0.5) {
    v_requested.reset();
    return;
  }
  // Example at resolution 10 with value 21.2: asking 21.24 gives 0.4 and is dropped, while asking
  // 22 gives 8 and is kept with Reason.
  v_requested = Asked;
  v_limitReason = Reason;
}

void CTUnitInput::Limit(double TheVal, TLimitReason Reason)
{
  // These are read before SetVal, which clears the request. An earlier request keeps its own
  // reason: after 40 was typed against a maximum of 32, Limit(30, Requirement) still records 40
  // with Range. Without an earlier request, the value held before Limit is recorded as the asked
  // value.
  const double asked = v_requested.value_or(v_value);
  const TLimitReason reason = v_requested ? v_limitReason : Reason;
  SetVal(TheVal);
  KeepRequested(asked, reason);
}

double CTUnitInput::StepOf(double TheVal, int nUnitIndex) const
{
  // Unit index 0 is the base unit, so it and a dimensionless input need no conversion.
  const bool converts = v_unit != U_None && nUnitIndex != 0;
  const double shown = converts ? TU_Form::ConvertValue(TheVal, v_unit, 0, nUnitIndex, true) : TheVal;
  // The result is a step count, not a value: 21.3 at resolution 10 gives 213.
  return catalogue::RoundHalfEven(shown * v_resolution);
}

double CTUnitInput::ToBase(double Shown, int nUnitIndex) const
{
  const bool converts = v_unit != U_None && nUnitIndex != 0;
  return converts ? TU_Form::ConvertValue(Shown, v_unit, nUnitIndex, 0, true) : Shown;
}

double CTUnitInput::ClampedStep(double Step, int nUnitIndex) const
{
  const auto toBase = [&](double step) { return ToBase(step / v_resolution, nUnitIndex); };
  // The steps of the shown unit that lie within the limits.
  double low = StepOf(v_min, nUnitIndex), high = StepOf(v_max, nUnitIndex);
  if (toBase(low) < v_min)
    ++low;
  if (toBase(high) > v_max)
    --high;
  // When no step fits inside the window, low exceeds high after the adjustments and the result is
  // the low step.
  return std::clamp(Step, low, std::max(low, high));
}

void CTUnitInput::SetShownVal(double Shown, int nUnitIndex)
{
  // Rounding and clamping happen in steps of the shown unit, and only the resulting step is
  // converted back to the base unit.
  const double step = ClampedStep(catalogue::RoundHalfEven(Shown * v_resolution), nUnitIndex);
  v_value = ToBase(step / v_resolution, nUnitIndex);
  // The origin records the unit and the rounded shown value, so showing this unit again gives the
  // same figure back.
  SetOrigin(nUnitIndex, step / v_resolution);
}

void CTUnitInput::SetTypedVal(double TypedVal, int nUnitIndex)
{
  // Unlike SetVal, the absent marker is not checked here.
  if (!std::isfinite(TypedVal))
    return;
  SetShownVal(TypedVal, nUnitIndex);
  // A typed value beyond the limits is kept as asked, so that it can be said.
  const double typedStep = catalogue::RoundHalfEven(TypedVal * v_resolution);
  v_requested.reset();
  // The clamped step differs only when the typed value lay beyond the limits. Example: maximum 32
  // in the base unit at resolution 10 with 35 typed gives step 350, which clamps to 320, so 35 is
  // kept as requested with Range.
  if (ClampedStep(typedStep, nUnitIndex) != typedStep) {
    v_requested = ToBase(typedStep / v_resolution, nUnitIndex);
    v_limitReason = TLimitReason::Range;
  }
}

void CTUnitInput::ShowIn(int nUnitIndex, int Resolution)
{
  // The resolution is replaced first so that SetShownVal rounds at the new one.
  v_resolution = Resolution > 0 ? Resolution : 1;
  // The conversion starts from the origin, not from v_value, so switching units back and forth
  // does not pile up rounding.
  const bool converts = v_unit != U_None && nUnitIndex != v_originIndex;
  const double shown =
    converts ? TU_Form::ConvertValue(v_originVal, v_unit, v_originIndex, nUnitIndex, true) : v_originVal;
  // The origin stays, so that every later unit starts from it again.
  const int originIndex = v_originIndex;
  const double originVal = v_originVal;
  SetShownVal(shown, nUnitIndex);
  // SetShownVal overwrote the origin with the new unit; restoring it keeps the first set or typed
  // value as the source.
  SetOrigin(originIndex, originVal);
}

void CTUnitInput::SetStoredVal(double TheVal)
{
  if (!(TheVal > kNoValue) || !std::isfinite(TheVal))
    return;
  // No rounding is done, so a stored value that lies between steps is kept exactly.
  v_value = std::clamp(TheVal, v_min, v_max);
  v_requested.reset();
  SetOrigin(0, v_value);
}

void CTUnitInput::SetProjectVal(double TheVal)
{
  SetStoredVal(TheVal);
  // A clamped value differs from TheVal only when the file value lay beyond the limits: 35 stored
  // against a maximum of 32 holds 32 and requests 35. Unlike KeepRequested, there is no half-step
  // tolerance here.
  if (TheVal > kNoValue && std::isfinite(TheVal) && v_value != TheVal) {
    v_requested = TheVal;
    v_limitReason = TLimitReason::Range;
  }
}

void CTUnitInput::EnableIt(bool bEnable)
{
  const bool wasEnabled = v_enabled;
  v_enabled = bEnable;
  if (wasEnabled == bEnable)
    return; // shown or hidden already: nothing the user sees changes
  if (!bEnable) {
    // Disabling snapshots the value together with its origin, so re-enabling restores the unit in
    // which it was typed.
    v_kept = Kept{v_value, v_originVal, v_originIndex};
    v_requested.reset();
    return;
  }
  v_requested.reset();
  // With no snapshot, for instance after ForgetKept, the initial value applies.
  if (!v_kept) {
    SetVal(v_initVal);
    return;
  }
  const Kept kept = *v_kept;
  v_kept.reset();
  // The limits may have changed while the input was disabled, so the kept value is clamped again.
  v_value = std::clamp(kept.value, v_min, v_max);
  SetOrigin(kept.originIndex, kept.originVal);
  // Example: kept 40 with the maximum now 32 holds 32. The origin moves to the base unit, and 40
  // is recorded as requested with Range.
  if (v_value != kept.value) {
    SetOrigin(0, v_value);
    KeepRequested(kept.value, TLimitReason::Range);
  }
}

// ---- CTTempConditions -------------------------------------------------------

namespace {

constexpr double kMinRoomDBT = 16, kMaxRoomDBT = 32;       // °C
constexpr double kMinAmbientDBT = -40, kMaxAmbientDBT = 60; // °C
constexpr double kMinRoomWB = 6;                           // °C
constexpr double kMinRH = 15, kMaxRH = 100;                // %
constexpr double kMaxHeater = 30;                          // kW
constexpr double kMaxSupplyTemp = 43;                      // °C

void SetupHumidity(CTUnitInput& input, bool bWetBulb, bool bRoom, double InitVal)
{
  // A wet bulb is a temperature with tenths (room 6..32, ambient -40..60); a relative humidity is
  // whole percent 15..100.
  if (bWetBulb)
    input.SetupWindow(U_Temperature, bRoom ? kMinRoomWB : kMinAmbientDBT, bRoom ? kMaxRoomDBT : kMaxAmbientDBT,
                      InitVal, 10);
  else
    input.SetupWindow(U_Humidity, kMinRH, kMaxRH, InitVal, 1);
}

void SwitchHumidity(CTUnitInput& input, bool& bIsWetBulb, bool bWetBulb, bool bRoom, double DBT, const TAir& Air)
{
  // An unchanged kind returns early, so the value is never converted twice.
  if (bIsWetBulb == bWetBulb)
    return;
  const double value = input.GetVal();
  const double converted = bWetBulb ? Air.ConvertDBRH2WB(DBT, value) : Air.ConvertDBWB2RH(DBT, value);
  bIsWetBulb = bWetBulb;
  // The converted value is rounded to a whole number before SetupWindow applies the input's own
  // resolution.
  SetupHumidity(input, bWetBulb, bRoom, catalogue::RoundHalfEven(converted));
}

double RelativeHumidityOf(const CTUnitInput& DBT, const CTUnitInput& Humidity, bool bWetBulb, const TAir& Air)
{
  if (!bWetBulb)
    return Humidity.GetVal();
  // A relative humidity derived from a wet bulb is capped at 100.
  return std::min(Air.ConvertDBWB2RH(DBT.GetVal(), Humidity.GetVal()), kMaxRH);
}

} // namespace

CTTempConditions::CTTempConditions(bool IsCooling) : v_IsCooling(IsCooling)
{
  InitFields();
}

void CTTempConditions::InitFields()
{
  v_roomDBT.SetupWindow(U_Temperature, kMinRoomDBT, kMaxRoomDBT, v_IsCooling ? 27 : 20, 10);
  // Cooling starts with the room humidity as wet bulb 19; heating starts with relative humidity
  // 50.
  v_roomWetBulb = v_IsCooling;
  SetupHumidity(v_roomHumidity, v_roomWetBulb, true, v_IsCooling ? 19 : 50);
  v_ambientDBT.SetupWindow(U_Temperature, kMinAmbientDBT, kMaxAmbientDBT, v_IsCooling ? 35 : 7, 10);
  v_ambientWetBulb = false;
  SetupHumidity(v_ambientHumidity, false, false, 50);
  // Cooling uses a discharge window of 10..18 starting at 18; heating uses 18..28 starting at 25.
  v_discharge.SetupWindow(U_Temperature, v_IsCooling ? 10 : 18, v_IsCooling ? 18 : 28, v_IsCooling ? 18 : 25, 10);
  // A resolution of 1000 steps per kW keeps three decimals.
  v_inletHeater.SetupWindow(U_Power, 0, kMaxHeater, 0, 1000);
  v_supplyHeater.SetupWindow(U_Power, 0, kMaxHeater, 0, 1000);
  v_supplyTemp.SetupWindow(U_Temperature, 0, kMaxSupplyTemp, 20, 10);
  // Disabling an enabled input stores its current value as the kept one; an input that is already
  // disabled keeps its earlier snapshot.
  v_supplyTemp.EnableIt(false);
  v_inletChoice = TInletChoice::Calculated;
  v_supplyChoice = TSupplyChoice::Calculated;
  v_supplyTempTicked = false;
  // -1 means no option is chosen or fitted.
  v_heaterOptionIndex = v_fittedOptionIndex = -1;
  v_InletHeater = v_SupplyHeater = 0;
  v_heatersComputed = false;
}

std::vector<CTTempConditions::NamedInput> CTTempConditions::Inputs() const
{
  // The pointers refer to members of this object and are valid only while it lives.
  return {{&v_roomDBT, "roomDBT", "room dry bulb temperature"},
          {&v_roomHumidity, "roomHumidity", "room humidity"},
          {&v_ambientDBT, "ambientDBT", "ambient dry bulb temperature"},
          {&v_ambientHumidity, "ambientHumidity", "ambient humidity"},
          {&v_discharge, "discharge", "discharge temperature"},
          {&v_inletHeater, "inletHeater", "inlet heater"},
          {&v_supplyHeater, "supplyHeater", "supply heater"},
          {&v_supplyTemp, "supplyTemp", "minimum supply temperature"}};
}

void CTTempConditions::SetRoom(double DBT, double Humidity, bool bWetBulb)
{
  v_roomDBT.SetVal(DBT);
  if (v_roomWetBulb != bWetBulb) {
    v_roomWetBulb = bWetBulb;
    SetupHumidity(v_roomHumidity, bWetBulb, true, Humidity);
  }
  v_roomHumidity.SetVal(Humidity);
}

void CTTempConditions::SetAmbient(double DBT, double Humidity, bool bWetBulb)
{
  v_ambientDBT.SetVal(DBT);
  if (v_ambientWetBulb != bWetBulb) {
    v_ambientWetBulb = bWetBulb;
    SetupHumidity(v_ambientHumidity, bWetBulb, false, Humidity);
  }
  v_ambientHumidity.SetVal(Humidity);
}

void CTTempConditions::SetRoomWetBulb(bool bWetBulb, const TAir& Air)
{
  SwitchHumidity(v_roomHumidity, v_roomWetBulb, bWetBulb, true, v_roomDBT.GetVal(), Air);
}

void CTTempConditions::SetAmbientWetBulb(bool bWetBulb, const TAir& Air)
{
  SwitchHumidity(v_ambientHumidity, v_ambientWetBulb, bWetBulb, false, v_ambientDBT.GetVal(), Air);
}

void CTTempConditions::SetInletChoice(TInletChoice Choice)
{
  // Without options, the Option choice falls back to UserDefined.
  if (Choice == TInletChoice::Option && v_heaterOptions.IsEmpty())
    Choice = TInletChoice::UserDefined;
  v_inletChoice = Choice;
  // A user input that reads 0 starts from the calculated heater.
  if (Choice == TInletChoice::UserDefined && v_inletHeater.GetVal() == 0)
    v_inletHeater.SetVal(v_InletHeater);
}

void CTTempConditions::SetSupplyChoice(TSupplyChoice Choice)
{
  v_supplyChoice = Choice;
  if (Choice == TSupplyChoice::UserDefined && v_supplyHeater.GetVal() == 0)
    v_supplyHeater.SetVal(v_SupplyHeater);
}

void CTTempConditions::SetSupplyTempTicked(bool bTicked)
{
  v_supplyTempTicked = bTicked;
  // The input is enabled before it is set. SetVal then replaces the restored value with the room
  // dry bulb, clamped to 0..43.
  v_supplyTemp.EnableIt(bTicked);
  if (bTicked)
    v_supplyTemp.SetVal(v_roomDBT.GetVal());
}

void CTTempConditions::SetupInlet(const ObjectList<Cls_DeviceOption>& HeaterOptions)
{
  v_heaterOptions = HeaterOptions;
  // A fitted index may refer to the old list, so it is dropped.
  v_fittedOptionIndex = -1;
  if (v_heaterOptionIndex < 0 || v_heaterOptionIndex >= v_heaterOptions.Count())
    v_heaterOptionIndex = v_heaterOptions.IsEmpty() ? -1 : 0;
  // The remembered choice stays; without options its entry is gone and the
  // last entry of the choice, "User defined inlet", applies.
  if (v_inletChoice == TInletChoice::Option && v_heaterOptions.IsEmpty())
    v_inletChoice = TInletChoice::UserDefined;
}

bool CTTempConditions::FitInletOption(double CalcInlet)
{
  // Positive CalcInlet only (NaN fails too); this early return leaves an earlier fitted index in
  // place.
  if (v_inletChoice != TInletChoice::Calculated || !(CalcInlet > 0))
    return false;
  int fitting = -1;
  for (int i = 0; i < v_heaterOptions.Count(); ++i) {
    const double power = v_heaterOptions[i]->GetValue();
    // The strict less-than keeps the first of equal powers. Options of 6, 9 and 12 with CalcInlet
    // 7.5 fit the 9.
    if (power >= CalcInlet && (fitting < 0 || power < v_heaterOptions[fitting]->GetValue()))
      fitting = i;
  }
  v_fittedOptionIndex = fitting;
  return fitting >= 0;
}

TInletChoice CTTempConditions::EffectiveInletChoice() const
{
  return v_fittedOptionIndex >= 0 ? TInletChoice::Option : v_inletChoice;
}

void CTTempConditions::SetHeaterOption(int nIndex)
{
  if (nIndex >= 0 && nIndex < v_heaterOptions.Count()) {
    v_heaterOptionIndex = nIndex;
    // An explicit choice replaces any fitted option.
    v_fittedOptionIndex = -1;
    v_inletChoice = TInletChoice::Option;
  }
}

int CTTempConditions::SelectedHeaterOptionIndex() const
{
  switch (EffectiveInletChoice()) {
  case TInletChoice::Option: return v_fittedOptionIndex >= 0 ? v_fittedOptionIndex : v_heaterOptionIndex;
  default: return -1;
  }
}

Cls_DeviceOption* CTTempConditions::GetSelectedHeaterOption() const
{
  const int index = SelectedHeaterOptionIndex();
  return index >= 0 && index < v_heaterOptions.Count() ? v_heaterOptions[index] : nullptr;
}

void CTTempConditions::SetDischarge(double MinDischarge, double MaxDischarge)
{
  // Identical limits change nothing, which also keeps an existing request.
  if (MinDischarge == v_discharge.GetMinVal() && MaxDischarge == v_discharge.GetMaxVal())
    return;
  const double current = v_discharge.GetVal();
  const bool keep = current >= MinDischarge && current <= MaxDischarge;
  const std::optional<double> asked = v_discharge.Requested();
  // Initialised at the new maximum, so a value outside the new window becomes the maximum, rounded
  // to tenths.
  v_discharge.SetupWindow(U_Temperature, MinDischarge, MaxDischarge, MaxDischarge, 10);
  // A value inside the window is restored unrounded.
  if (keep)
    v_discharge.SetStoredVal(current);
  // Example: a value of 16 with the new window 10..14 holds 14 and requests 16 with Range.
  // KeepRequested drops the request when the value moved less than half a step.
  v_discharge.KeepRequested(asked.value_or(current), TLimitReason::Range);
}

double CTTempConditions::UserInletValue() const
{
  switch (EffectiveInletChoice()) {
  case TInletChoice::UserDefined: return v_inletHeater.GetVal();
  case TInletChoice::Option: {
    const Cls_DeviceOption* option = GetSelectedHeaterOption();
    // A missing option, or the Calculated choice, gives kNoValue, meaning no user heater.
    return option ? option->GetValue() : kNoValue;
  }
  default: return kNoValue;
  }
}

CTConditionSelection CTTempConditions::GetSelection(const TAir& Air) const
{
  CTConditionSelection s;
  s.IndoorDBT = v_roomDBT.GetVal();
  s.IndoorRH = RelativeHumidityOf(v_roomDBT, v_roomHumidity, v_roomWetBulb, Air);
  s.AmbientDBT = v_ambientDBT.GetVal();
  s.AmbientRH = RelativeHumidityOf(v_ambientDBT, v_ambientHumidity, v_ambientWetBulb, Air);
  s.Discharge = v_discharge.GetVal();
  s.UserInletHeater = UserInletValue();
  // Without the ticked and visible supply temperature, the discharge also goes out as the supply
  // temperature where the family shows it; otherwise the field stays kNoValue.
  if (v_supplyTempTicked && SupplyLinesVisible())
    s.UserSupplyTemp = v_supplyTemp.GetVal();
  else if (DischargeVisible())
    s.UserSupplyTemp = v_discharge.GetVal();
  if (SupplyLinesVisible() && v_supplyChoice == TSupplyChoice::UserDefined)
    s.UserSupplyHeater = v_supplyHeater.GetVal();
  return s;
}

namespace {

// A stored relative humidity into a humidity input: in wet bulb when the
// rounded wet bulb gives the same relative humidity back, else as relative humidity.
void SetStoredHumidity(CTUnitInput& DBT, CTUnitInput& Humidity, bool& bWetBulb, bool bRoom, double RH, const TAir& Air)
{
  if (bWetBulb) {
    // The probe is a copy, so a wet bulb that fails the round-trip test never reaches the real
    // input.
    CTUnitInput probe = Humidity;
    probe.SetVal(Air.ConvertDBRH2WB(DBT.GetVal(), RH));
    // The comparison is exact: the relative humidity must come back identical after rounding the
    // wet bulb.
    if (RelativeHumidityOf(DBT, probe, true, Air) == RH) {
      Humidity = probe;
      return;
    }
    bWetBulb = false;
    SetupHumidity(Humidity, false, bRoom, RH);
  }
  Humidity.SetProjectVal(RH);
}

} // namespace

void CTTempConditions::SetSelection(const CTConditionSelection& Selection, const TAir& Air)
{
  // Dry bulbs are set first because the humidity conversions read them.
  v_roomDBT.SetProjectVal(Selection.IndoorDBT);
  SetStoredHumidity(v_roomDBT, v_roomHumidity, v_roomWetBulb, true, Selection.IndoorRH, Air);
  v_ambientDBT.SetProjectVal(Selection.AmbientDBT);
  SetStoredHumidity(v_ambientDBT, v_ambientHumidity, v_ambientWetBulb, false, Selection.AmbientRH, Air);
  v_fittedOptionIndex = -1;
  // Zero or kNoValue means Calculated. A stored heater is restored as a user value, not as an
  // option.
  if (Selection.UserInletHeater > 0) {
    v_inletChoice = TInletChoice::UserDefined;
    v_inletHeater.SetProjectVal(Selection.UserInletHeater);
  } else {
    v_inletChoice = TInletChoice::Calculated;
  }
  // For Pelmar-MF the stored supply temperature is the discharge: it must
  // not tick the (hidden) box, or it would reach a later Brisa selection.
  const bool supplyTemp = Selection.UserSupplyTemp > 0 && !DischargeVisible();
  v_supplyTempTicked = supplyTemp;
  v_supplyTemp.EnableIt(supplyTemp);
  if (supplyTemp)
    v_supplyTemp.SetProjectVal(Selection.UserSupplyTemp);
  if (Selection.UserSupplyHeater > 0) {
    v_supplyChoice = TSupplyChoice::UserDefined;
    v_supplyHeater.SetProjectVal(Selection.UserSupplyHeater);
  } else {
    v_supplyChoice = TSupplyChoice::Calculated;
  }
}

bool CTTempConditions::CheckCooling()
{
  if (!(v_roomDBT.GetVal() > v_ambientDBT.GetVal()))
    return false;
  v_ambientDBT.SetVal(v_roomDBT.GetVal());
  return true;
}

bool CTTempConditions::CheckHeating()
{
  if (!(v_roomDBT.GetVal() < v_ambientDBT.GetVal()))
    return false;
  v_ambientDBT.SetVal(v_roomDBT.GetVal());
  return true;
}

bool CTTempConditions::CheckWBTemp()
{
  // Only one correction is made per call; the ambient wet bulb is checked only when the room needs
  // none.
  if (v_roomWetBulb && v_roomHumidity.GetVal() > v_roomDBT.GetVal()) {
    v_roomHumidity.SetVal(v_roomDBT.GetVal());
    return true;
  }
  if (v_ambientWetBulb && v_ambientHumidity.GetVal() > v_ambientDBT.GetVal()) {
    v_ambientHumidity.SetVal(v_ambientDBT.GetVal());
    return true;
  }
  return false;
}

std::optional<double> CTTempConditions::ComputedInletHeater() const
{
  return v_heatersComputed ? std::optional<double>(v_InletHeater) : std::nullopt;
}

std::optional<double> CTTempConditions::ComputedSupplyHeater() const
{
  return v_heatersComputed ? std::optional<double>(v_SupplyHeater) : std::nullopt;
}

int CTTempConditions::CheckHeaters(double CalcInlet, double CalcSupply)
{
  // The calculated heaters are recorded before any check, so SetInletChoice and the Computed
  // accessors see them even when a check fails.
  v_InletHeater = CalcInlet;
  v_SupplyHeater = CalcSupply;
  v_heatersComputed = true;
  // A chosen or fitted option is compared too, through UserInletValue. The inlet check comes
  // first, and only one code is returned.
  if (CalcInlet > 0 && v_inletChoice != TInletChoice::Calculated && UserInletValue() < CalcInlet)
    return rcInletHeaterTooSmall;
  if (CalcSupply > 0 && v_supplyChoice == TSupplyChoice::UserDefined && SupplyLinesVisible() &&
      v_supplyHeater.GetVal() < CalcSupply)
    return rcSupplyHeaterTooSmall;
  return rcOK;
}

} // namespace aw
