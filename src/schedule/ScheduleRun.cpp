#include "schedule/ScheduleRun.h"

#include "catalogue/CatalogueText.h"
#include "catalogue/ClPolynomial.h"
#include "engine/ClBrisa.h"
#include "engine/FamilyTraits.h"
#include "engine/SelectionModel.h"
#include "engine/UnitDataSheet.h"

#include <cmath>

namespace aw::schedule {

namespace {

// The speed as the solution list names it (its type and setting, "High 3"),
// with the type's name as the catalogue stores it, whatever the language.
std::string UntranslatedSpeedName(const Cls_BrisaSpeed* speed, CTBaseFactory* pFactory)
{
  if (!speed)
    return {};
  std::int32_t clsID = 0, objID = 0;
  speed->GetBrisaSpType_REF(clsID, objID);
  std::string name;
  for (const Cls_BrisaSpType* type : Cls_BrisaSpType::OrderedBrisaSpTypes(pFactory))
    if (type->TableIndex() == clsID && type->GetID() == objID)
      name = type->GetUntranslatedStringValue(Cls_BrisaSpType::ixName);
  if (speed->GetSelect1() > 0)
    name += " " + std::to_string(catalogue::RoundToInt(speed->GetSelect1()));
  return name;
}

CTPinnedSolution SolutionOf(const CTSelectionModel& model, const Cls_Brisa& unit, const Cls_BrisaSpeed* pSupply,
                            const Cls_BrisaSpeed* pExhaust)
{
  const bool bHasExhaust = FamilyTraits(model.Family()).bHasExhaust;
  return {unit.GetName(), UntranslatedSpeedName(pSupply, model.Factory()),
          bHasExhaust ? UntranslatedSpeedName(pExhaust, model.Factory()) : std::string()};
}

CTPinnedSolution SolutionOf(const CTSelectionModel& model, const Cls_Brisa& unit)
{
  return SolutionOf(model, unit, unit.GetSupplySpeed(), unit.GetExhaustSpeed());
}

void SetValue(CTUnitInput& input, const std::optional<double>& value)
{
  if (value)
    input.SetTypedVal(*value, 0); // as typed in the base unit: a value beyond the range is a notice
}

// The humidity goes in first, at the dry bulb the input holds, as the command line's T,RH does.
void ApplyAir(CTTempConditions& c, bool bRoom, const std::optional<double>& dbt, const std::optional<double>& rh)
{
  CTUnitInput& dryBulb = bRoom ? c.RoomDBT() : c.AmbientDBT();
  if (rh) {
    if (bRoom)
      c.SetRoom(dryBulb.GetVal(), *rh, false);
    else
      c.SetAmbient(dryBulb.GetVal(), *rh, false);
  }
  SetValue(dryBulb, dbt);
}

void ApplyConditions(CTTempConditions& c, const CTRoomConditions& r)
{
  ApplyAir(c, true, r.RoomDBT_C, r.RoomRH_pct);
  ApplyAir(c, false, r.AmbientDBT_C, r.AmbientRH_pct);
  SetValue(c.Discharge(), r.Discharge_C);
  if (r.InletHeater_kW) {
    SetValue(c.InletHeaterInput(), r.InletHeater_kW);
    c.SetInletChoice(TInletChoice::UserDefined);
  }
}

// The maximum speed type by its untranslated name, as the model knows it (translated).
void ApplyMaxSpeed(CTSelectionModel& model, const std::string& szName)
{
  for (const Cls_BrisaSpType* type : Cls_BrisaSpType::OrderedBrisaSpTypes(model.Factory()))
    if (type->GetUntranslatedStringValue(Cls_BrisaSpType::ixName) == szName) {
      model.SetMaxSpeedName(type->GetName());
      return;
    }
  model.SetMaxSpeedName(szName);
}

void ApplyInputs(CTSelectionModel& model, const CTRoomInputs& in)
{
  if (in.Persons) {
    model.SetRequirementMode(CTSelectionModel::TRequirement::NumberOfPersons);
    SetValue(model.NumberOfPersons(), in.Persons);
  } else if ((in.AreaPerPerson_m2 || in.RoomSurface_m2) &&
             model.Requirement() != CTSelectionModel::TRequirement::AreaPerPerson) {
    model.SetRequirementMode(CTSelectionModel::TRequirement::AreaPerPerson);
  }
  SetValue(model.AirflowPerPerson(), in.AirflowPerPerson_ls);
  SetValue(model.RoomSurface(), in.RoomSurface_m2);
  SetValue(model.AreaPerPerson(), in.AreaPerPerson_m2);
  if (in.TotalSupply_ls) {
    if (!model.TotalSupplyTicked())
      model.TotalSupplyClick(true);
    SetValue(model.TotalSupply(), in.TotalSupply_ls);
  }
  if (in.TotalExhaust_ls) {
    if (!model.TotalExhaustTicked())
      model.TotalExhaustClick(true);
    SetValue(model.TotalExhaust(), in.TotalExhaust_ls);
  }
  SetValue(model.Altitude(), in.Altitude_m);
  SetValue(model.DesignSupplyESP(), in.EspSupply_Pa);
  SetValue(model.DesignExhaustESP(), in.EspExhaust_Pa);
  if (in.SupplyFilter)
    model.SetSupplyFilter(*in.SupplyFilter);
  if (in.ExhaustFilter)
    model.SetExhaustFilter(*in.ExhaustFilter);
  if (in.Plenum)
    model.SetPlenum(*in.Plenum);
  if (in.UpsideDown && *in.UpsideDown)
    model.SetUpsideDown(true);
  ApplyConditions(model.Cooling(), in.Cooling);
  ApplyConditions(model.Heating(), in.Heating);
  if (in.SupplyTemp_C) {
    model.Heating().SetSupplyTempTicked(true);
    SetValue(model.Heating().SupplyTempInput(), in.SupplyTemp_C);
  }
  if (in.SupplyHeater_kW) {
    SetValue(model.Heating().SupplyHeaterInput(), in.SupplyHeater_kW);
    model.Heating().SetSupplyChoice(TSupplyChoice::UserDefined);
  }
  if (in.MaxSpeed)
    ApplyMaxSpeed(model, *in.MaxSpeed);
}

std::string KnownSpeedTypes(const CTSelectionModel& model)
{
  std::string known;
  for (const Cls_BrisaSpType* type : model.MaxSpeedTypes())
    known += (known.empty() ? "" : "|") + type->GetUntranslatedStringValue(Cls_BrisaSpType::ixName);
  return known;
}

std::optional<CTSelectionMessage> CheckMaxSpeed(const CTSelectionModel& model, const CTRoomInputs& in)
{
  if (!in.MaxSpeed)
    return std::nullopt;
  for (const Cls_BrisaSpType* type : model.MaxSpeedTypes())
    if (type->GetUntranslatedStringValue(Cls_BrisaSpType::ixName) == *in.MaxSpeed)
      return std::nullopt;
  return CTSelectionMessage{0, kMsgUnknownSpeedType, {*in.MaxSpeed, KnownSpeedTypes(model)}};
}

// The room's options by name into the picked unit's used list; an option the unit does not offer is a message.
std::optional<CTSelectionMessage> ApplyOptions(CTSelectionModel& model, const std::vector<CTRoomOption>& options)
{
  model.FillOptions();
  for (const CTRoomOption& option : options) {
    bool found = false;
    for (const CTOptionRow& used : model.UsedOptions())
      found = found || used.szName == option.szName;
    for (std::size_t row = 0; !found && row < model.AvailOptions().size(); ++row)
      if (model.AvailOptions()[row].szName == option.szName) {
        model.SelectOption(static_cast<int>(row));
        found = true;
      }
    if (!found)
      return CTSelectionMessage{0, kMsgUnknownOption, {option.szName, model.CurrentBrisa()->GetName()}};
  }
  return std::nullopt;
}

std::optional<double> Computed(const CTModeResults& r, double value)
{
  if (!r.bComputed || !std::isfinite(value) || value <= kNoValue)
    return std::nullopt;
  return value;
}

std::optional<double> Heater(const CTModeResults& r, const AWHeaterSet& heater)
{
  const std::optional<double> value = Computed(r, heater.UserHeater);
  return value && *value > 0 ? value : std::nullopt;
}

CTEquipmentFigures FiguresOf(CTSelectionModel& model)
{
  Cls_Brisa& unit = *model.CurrentBrisa();
  const CTSelectionFigures figures = model.Figures();
  const CTPinnedSolution solution = SolutionOf(model, unit);
  CTEquipmentFigures f;
  f.szFamily = FamilyNames()[static_cast<std::size_t>(model.Family())];
  f.szUnit = solution.szUnit;
  f.szSupplySpeed = solution.szSupplySpeed;
  f.szExhaustSpeed = solution.szExhaustSpeed;
  f.bHasExhaust = figures.bHasExhaust;
  f.RequiredSupply_ls = figures.RequiredSupply_ls;
  f.RequiredExhaust_ls = figures.RequiredExhaust_ls;
  f.DeliveredSupply_ls = model.SupplyAir() / CTSelectionModel::kAirflowFactor;
  f.DeliveredExhaust_ls = model.ExhaustAir() / CTSelectionModel::kAirflowFactor;
  f.AirflowShare_pct = figures.AirflowShare_pct;
  f.AvailableSupply_Pa = figures.SupplyAvailable_Pa;
  f.AvailableExhaust_Pa = figures.ExhaustAvailable_Pa;
  const CTModeResults& cooling = model.CoolingResults();
  const CTModeResults& heating = model.HeatingResults();
  const CTFamilyTraits& traits = FamilyTraits(model.Family());
  if (traits.bExchanger) {
    f.CoolingTemperatureEff_pct = Computed(cooling, cooling.TemperatureEff);
    f.CoolingEnthalpyEff_pct = Computed(cooling, cooling.EnthalpyEff);
    f.HeatingTemperatureEff_pct = Computed(heating, heating.TemperatureEff);
    f.HeatingEnthalpyEff_pct = Computed(heating, heating.EnthalpyEff);
  }
  if (traits.bCapacities) {
    f.CoolingTotal_kW = Computed(cooling, cooling.TotalCap);
    if (traits.bSensibleCapacity)
      f.CoolingSensible_kW = Computed(cooling, cooling.SensibleCap);
    f.Heating_kW = Computed(heating, heating.HeatCap);
  }
  f.CoolingInletHeater_kW = Heater(cooling, cooling.InletHeater);
  f.HeatingInletHeater_kW = Heater(heating, heating.InletHeater);
  f.SupplyHeater_kW = Heater(heating, heating.SupplyHeater);
  const std::optional<double> humidification = Computed(heating, heating.Humidification);
  if (humidification && *humidification > 0)
    f.Humidification_kgh = humidification;
  f.PowerInput_kW = figures.PowerInput_kW;
  f.SpecificFanPower_Wm3s = figures.SpecificFanPower_Wm3s;
  const CTUnitDataSheet sheet = GetUnitDataSheet(unit);
  f.Width_mm = sheet.width;
  f.Height_mm = sheet.height;
  f.Depth_mm = sheet.depth;
  f.Weight_kg = sheet.weight;
  f.szPowerSupply = sheet.szPowerSupply;
  f.szSoundLevel = sheet.szSoundLevel;
  f.MCA_A = sheet.mca;
  f.MFA_A = sheet.mfa;
  f.FLA_A = sheet.fla;
  for (const CTOptionRow& row : model.UsedOptions())
    f.usedOptions.push_back({row.szName, row.nQuantity});
  return f;
}

std::optional<CTSelectionMessage> Select(CTSelectionModel& model, const CTScheduleRoom& room,
                                         const CTRoomInputs& inputs)
{
  ApplyRoomInputs(model, inputs);
  if (auto message = CheckMaxSpeed(model, inputs))
    return message;
  if (room.pinned) {
    const int row = PinnedRow(model, *room.pinned);
    if (row < 0)
      return CTSelectionMessage{0, kMsgPinnedSolutionNotOffered, {SolutionText(*room.pinned)}};
    if (row != model.SelectedRow())
      model.Pick(row);
  }
  if (model.Message())
    return model.Message();
  if (!model.CurrentBrisa())
    return CTSelectionMessage{0, kMsgNoSolution, {}};
  return ApplyOptions(model, room.options);
}

std::optional<CTRoomYear> YearOf(CTSelectionModel& model, const CTScheduleYear& schedule)
{
  const std::optional<energy::CTEnergyUnit> unit = energy::EnergyUnitOf(model);
  if (!unit)
    return std::nullopt;
  const energy::CTAnnualEnergy year = energy::RunAnnualEnergy(*unit, schedule.bins, schedule.settings, schedule.OffShare);
  return CTRoomYear{year.totals, year.bHasFanPower, year.bHasExchanger};
}

} // namespace

std::string SolutionText(const CTPinnedSolution& pin)
{
  std::string text = pin.szUnit;
  if (!pin.szSupplySpeed.empty())
    text += ", " + pin.szSupplySpeed;
  if (!pin.szExhaustSpeed.empty() && pin.szExhaustSpeed != pin.szSupplySpeed)
    text += " + " + pin.szExhaustSpeed;
  return text;
}

std::optional<CTSelectionMessage> SelectRoom(CTSelectionModel& model, const CTScheduleRoom& room,
                                             const CTRoomInputs& defaults)
{
  if (room.szReadError)
    return std::nullopt;
  return Select(model, room, DefaultedInputs(room.inputs, defaults));
}

std::optional<energy::CTEnergyTotals> BuildingYear(const std::vector<CTRoomResult>& results,
                                                   const energy::CTEnergySettings& settings)
{
  std::vector<energy::CTEnergyTotals> years;
  for (const CTRoomResult& r : results)
    if (r.figures && r.figures->year)
      years.push_back(r.figures->year->totals);
  if (years.empty())
    return std::nullopt;
  return energy::BuildingTotals(years, settings);
}

void ApplyRoomInputs(CTSelectionModel& model, const CTRoomInputs& inputs)
{
  if (inputs.Family)
    model.SetFamily(*inputs.Family);
  model.BeginBulkChange();
  ApplyInputs(model, inputs);
  model.EndBulkChange();
}

int PinnedRow(const CTSelectionModel& model, const CTPinnedSolution& pinned)
{
  const std::vector<CTSolution>& solutions = model.Solutions();
  for (std::size_t row = 0; row < solutions.size(); ++row)
    if (SolutionOf(model, *solutions[row].pUnit, solutions[row].pSupplySpeed, solutions[row].pExhaustSpeed) == pinned)
      return static_cast<int>(row);
  return -1;
}

std::optional<CTPinnedSolution> PickedSolution(const CTSelectionModel& model)
{
  if (!model.CurrentBrisa())
    return std::nullopt;
  return SolutionOf(model, *model.CurrentBrisa());
}

CTRoomResult CTScheduleRunner::RunRoom(const CTScheduleRoom& room, const CTRoomInputs& defaults) const
{
  CTSelectionModel model(v_factory);
  return RunRoomOn(model, room, defaults);
}

CTRoomResult CTScheduleRunner::RunRoomOn(CTSelectionModel& model, const CTScheduleRoom& room,
                                         const CTRoomInputs& defaults) const
{
  CTRoomResult result;
  result.szTag = room.szTag;
  result.szName = room.szName;
  if (room.szReadError) {
    result.szReadError = *room.szReadError;
    return result;
  }
  const CTRoomInputs inputs = DefaultedInputs(room.inputs, defaults);
  result.message = Select(model, room, inputs);
  for (const CTInputNotice& notice : model.Notices())
    result.notices.push_back(NoticeMessage(notice));
  result.status = result.message ? TRoomStatus::NoSolution : TRoomStatus::Selected;
  if (result.status == TRoomStatus::Selected) {
    result.figures = FiguresOf(model);
    if (v_year)
      result.figures->year = YearOf(model, *v_year);
  }
  if (v_hook)
    v_hook(room, model, result);
  return result;
}

std::vector<CTRoomResult> CTScheduleRunner::Run(const CTSchedule& schedule) const
{
  std::vector<CTRoomResult> results;
  results.reserve(schedule.rooms.size());
  // One model reads the catalogue's units, their curves and options once;
  // each room starts from the state of a new model, so it sees nothing of the rooms before it.
  CTSelectionModel model(v_factory);
  const CTSelectionModel::TState fresh = model.State();
  for (const CTScheduleRoom& room : schedule.rooms) {
    if (v_cancelled && v_cancelled())
      break;
    if (!results.empty())
      model.Restore(fresh);
    results.push_back(RunRoomOn(model, room, schedule.defaults));
    if (v_progress)
      v_progress(results.size(), schedule.rooms.size());
  }
  return results;
}

} // namespace aw::schedule
