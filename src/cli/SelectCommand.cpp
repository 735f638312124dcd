// airwright-cli select: the whole selection without a window. The options
// are the Selection page's inputs (defaults as in the window); the output is
// the required airflows, the sorted solutions and the cooling and heating
// results of the picked solution, as a table or as JSON.

#include "cli/CommandLineErrors.h"
#include "cli/Commands.h"
#include "cli/SelectOptions.h"
#include "cli/SelectionJson.h"

#include "air/NumberFormat.h"
#include "air/SI_Units.h"
#include "air/TypedValue.h"
#include "air/ValueFormatting.h"
#include "catalogue/CatalogueSession.h"
#include "catalogue/CatalogueText.h"
#include "docs/Utf8.h"
#include "engine/SfpClass.h"
#include "engine/EngineFactory.h"
#include "engine/FamilyTraits.h"
#include "engine/SelectionModel.h"
#include "engine/SelectionProject.h"
#include "engine/UnitDataSheet.h"
#include "foundation/PrintableBytes.h"
#include "i18n/BaseMsgMan.h"
#include "i18n/MessageTexts.h"
#include "platform/CaseFolding.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace aw::cli {

namespace {

using Json = nlohmann::ordered_json;


// A number as typed and the index of its unit in the dimension (0: the base unit).
struct TypedValue
{
  double number = 0;
  int nUnitIndex = 0;
};

// A value with an optional unit of its dimension; a bare number is in the base unit.
TypedValue ParseValue(const std::string& szText, U_RepUnit TheUnit, const std::string& szOption)
{
  const CTTypedValue typed = ParseTypedValue(szText, TheUnit);
  // A count has no units: what follows its digits ("0x10") makes it no number.
  if (typed.fault == TypedValueFault::NoNumber || (typed.fault == TypedValueFault::UnknownUnit && TheUnit == U_None))
    throw NoNumber(szOption, szText);
  if (typed.fault == TypedValueFault::UnknownUnit)
    throw UnknownUnit(szOption, szText, KnownUnits(TheUnit));
  return {typed.number, typed.nUnitIndex};
}

// Enters a value as the user types it into the input: rounded once, in its
// unit. A value the input limits is taken as the window takes it; the
// model's notices say so.
void Enter(CTUnitInput& input, const std::string& szText, const std::string& szOption)
{
  // ParseValue throws before the input is touched, so a text with no number or an unknown unit
  // leaves the model exactly as it was.
  const TypedValue typed = ParseValue(szText, input.Unit(), szOption);
  // The number goes in with its unit index rather than as a base-unit value, so the input receives
  // the value in the unit the user typed.
  input.SetTypedVal(typed.number, typed.nUnitIndex);
}

// A heater's power: none below zero, which the inputs would take as no heater.
void EnterPower(CTUnitInput& input, const std::string& szText, const std::string& szOption)
{
  // The sign is checked on the number as typed, in whatever unit it carries, and the text is then
  // parsed again by Enter. For example, "--supply-heater -1" throws the not-negative message with
  // the text quoted and cut to 40 printable bytes, and the input is never changed.
  if (ParseValue(szText, input.Unit(), szOption).number < 0)
    throw CommandError(szOption + ": " +
                       i18n::GetUnicodeString(i18n::kMsgNotNonNegative, {"\"" + PrintableBytes(szText, 40) + "\""}));
  Enter(input, szText, szOption);
}

// "T,RH": a temperature with an optional unit and a relative humidity in %.
std::pair<std::string, double> ParseCondition(const std::string& szText, const std::string& szOption)
{
  // Splits at the first comma only: "27,50%" gives the temperature text "27" and the humidity text
  // "50%".
  const std::size_t comma = szText.find(',');
  if (comma == std::string::npos)
    throw CommandError(szOption + " needs T,RH, e.g. 27,50");
  std::string rh = szText.substr(comma + 1);
  // The percent sign is optional, so "50%" and "50" both read as 50.
  if (!rh.empty() && rh.back() == '%')
    rh.pop_back();
  // A second comma is a third field, not a decimal comma of the humidity.
  const std::optional<double> humidity = rh.find(',') == std::string::npos ? ParseNumber(rh) : std::nullopt;
  // The humidity must lie in 0 to 100 inclusive, so "101" fails. The temperature part is not
  // checked here; it is returned as text so that Enter can parse it with its unit.
  if (!humidity || *humidity < 0 || *humidity > 100)
    throw CommandError(szOption + ": \"" + PrintableBytes(szText.substr(comma + 1), 40) +
                       "\" is no relative humidity in % (the value is T,RH)");
  return {szText.substr(0, comma), *humidity};
}

// Returns the index of the first name that matches case-insensitively; callers pass that index
// straight to the model. With kFilters, "f7" gives 2. On no match, the error lists every name
// joined by "|", for example "none|F6|F7|F8".
int Choice(const std::string& szText, const std::vector<std::string>& names, const std::string& szOption)
{
  for (std::size_t i = 0; i < names.size(); ++i)
    if (platform::EqualsIgnoreCase(szText, names[i]))
      return static_cast<int>(i);
  // The list of known names is built only on the failing path.
  std::string known;
  for (const std::string& name : names)
    known += (known.empty() ? "" : "|") + name;
  throw NotOneOf(szOption, szText, known);
}

// Each condition is optional, and a condition not given keeps the model's value. szMode ("cooling"
// or "heating") builds the option names used in errors, such as "--cooling-room".
void ApplyConditions(CTTempConditions& c, const std::optional<std::string>& room,
                     const std::optional<std::string>& ambient, const std::optional<std::string>& discharge,
                     const std::optional<std::string>& inletHeater, const std::string& szMode)
{
  if (room) {
    const auto [t, rh] = ParseCondition(*room, "--" + szMode + "-room");
    // The relative humidity goes in through SetRoom with the current dry bulb unchanged. The typed
    // dry bulb then goes through Enter, so it is parsed in its own unit and taken as the input
    // takes a typed value.
    c.SetRoom(c.RoomDBT().GetVal(), rh, false);
    Enter(c.RoomDBT(), t, "--" + szMode + "-room");
  }
  if (ambient) {
    const auto [t, rh] = ParseCondition(*ambient, "--" + szMode + "-ambient");
    // Same two steps as the room: humidity first with the current ambient dry bulb, then the typed
    // temperature through its input.
    c.SetAmbient(c.AmbientDBT().GetVal(), rh, false);
    Enter(c.AmbientDBT(), t, "--" + szMode + "-ambient");
  }
  // The discharge is a single temperature with no humidity part, so it is entered directly.
  if (discharge)
    Enter(c.Discharge(), *discharge, "--" + szMode + "-discharge");
  if (inletHeater) {
    // The power is validated and entered before the choice switches to UserDefined. If EnterPower
    // throws, the inlet choice is left as it was.
    EnterPower(c.InletHeaterInput(), *inletHeater, "--" + szMode + "-inlet-heater");
    c.SetInletChoice(TInletChoice::UserDefined);
  }
}

// The position in kFamilies is the family code: "dorsa" gives 1, and "Brisa" gives 0 because the
// match ignores case.
int FamilyCode(const std::string& szFamily)
{
  static const std::vector<std::string> kFamilies = {"brisa", "dorsa", "pelmar-mf"};
  return Choice(szFamily, kFamilies, "--family");
}

// The options given (but the family), as the user would enter them on the
// Selection page once the family and its ranges are in place; runs inside a bulk change.
void ApplyInputs(CTSelectionModel& model, const SelectOptions& o)
{
  // The filter index starts at 0 for "none", so F6 is 1 and F8 is 3. The plenum index runs the
  // same way from "none".
  static const std::vector<std::string> kFilters = {"none", "F6", "F7", "F8"};
  static const std::vector<std::string> kPlenums = {"none", "oa-ea", "all"};
  // Persons take precedence. The command line forbids --persons together with --area-per-person,
  // but --room-surface may still come with --persons; it is then entered while the mode stays on
  // persons.
  if (o.persons) {
    model.SetRequirementMode(CTSelectionModel::TRequirement::NumberOfPersons);
    Enter(model.NumberOfPersons(), *o.persons, "--persons"); // a value beyond the range is a notice
  } else if (o.areaPerPerson || o.roomSurface) {
    // The mode is only set when it differs, so an unchanged mode makes no setter call.
    if (model.Requirement() != CTSelectionModel::TRequirement::AreaPerPerson)
      model.SetRequirementMode(CTSelectionModel::TRequirement::AreaPerPerson);
  }
  // Airflow per person applies in either requirement mode, so it is entered after the mode is
  // settled.
  if (o.airflowPerPerson)
    Enter(model.AirflowPerPerson(), *o.airflowPerPerson, "--airflow-per-person");
  if (o.roomSurface)
    Enter(model.RoomSurface(), *o.roomSurface, "--room-surface");
  if (o.areaPerPerson)
    Enter(model.AreaPerPerson(), *o.areaPerPerson, "--area-per-person");
  if (o.supply) {
    // A direct total must be ticked before its value is typed, as on the page. The click is made
    // only when the box is unticked, so it acts as a single tick.
    if (!model.TotalSupplyTicked())
      model.TotalSupplyClick(true);
    Enter(model.TotalSupply(), *o.supply, "--supply");
  }
  if (o.exhaust) {
    if (!model.TotalExhaustTicked())
      model.TotalExhaustClick(true);
    Enter(model.TotalExhaust(), *o.exhaust, "--exhaust");
  }
  if (o.altitude)
    Enter(model.Altitude(), *o.altitude, "--altitude");
  if (o.espSupply)
    Enter(model.DesignSupplyESP(), *o.espSupply, "--esp-supply");
  if (o.espExhaust)
    Enter(model.DesignExhaustESP(), *o.espExhaust, "--esp-exhaust");
  if (o.supplyFilter)
    model.SetSupplyFilter(Choice(*o.supplyFilter, kFilters, "--supply-filter"));
  if (o.exhaustFilter)
    model.SetExhaustFilter(Choice(*o.exhaustFilter, kFilters, "--exhaust-filter"));
  if (o.plenum)
    model.SetPlenum(Choice(*o.plenum, kPlenums, "--plenum"));
  if (o.upsideDown)
    model.SetUpsideDown(true);
  // The conditions go in after the airflows, altitude and ESP, with cooling before heating.
  ApplyConditions(model.Cooling(), o.coolingRoom, o.coolingAmbient, o.coolingDischarge, o.coolingInletHeater,
                  "cooling");
  ApplyConditions(model.Heating(), o.heatingRoom, o.heatingAmbient, o.heatingDischarge, o.heatingInletHeater,
                  "heating");
  if (o.supplyTemp) {
    // The supply temperature box is ticked before the value is typed into it.
    model.Heating().SetSupplyTempTicked(true);
    Enter(model.Heating().SupplyTempInput(), *o.supplyTemp, "--supply-temp");
  }
  if (o.supplyHeater) {
    EnterPower(model.Heating().SupplyHeaterInput(), *o.supplyHeater, "--supply-heater");
    model.Heating().SetSupplyChoice(TSupplyChoice::UserDefined);
  }
  if (o.maxSpeed)
    model.SetMaxSpeedName(*o.maxSpeed);
}

// The speed types are those of the family's units, known once the family change has run.
void CheckMaxSpeed(const CTSelectionModel& model, const SelectOptions& o)
{
  // No --max-speed means nothing to check.
  if (!o.maxSpeed)
    return;
  std::vector<std::string> names;
  // The allowed names are the GetName of each speed type the model reports for the current family.
  for (const Cls_BrisaSpType* type : model.MaxSpeedTypes())
    names.push_back(type->GetName());
  // The matched index is discarded; the call is made only so that an unknown name throws NotOneOf
  // with the valid names.
  Choice(*o.maxSpeed, names, "--max-speed");
}

void Pick(CTSelectionModel& model, const SelectOptions& o)
{
  // Without --pick, the model keeps whatever solution it picked itself.
  if (!o.pick)
    return;
  const std::optional<double> parsed = ParseNumber(*o.pick);
  if (!parsed)
    throw NoNumber("--pick", *o.pick);
  const double number = *parsed;
  // The pick must be a whole number from 1 to the number of solutions. With 3 solutions, "0", "4"
  // and "1.5" are rejected and "2" is accepted. With no solutions, every value is rejected.
  if (number < 1 || number > static_cast<double>(model.Solutions().size()) || number != std::floor(number))
    throw CommandError(Translated("--pick $1: there are $2 solutions",
                                  {PrintableBytes(*o.pick, 40), std::to_string(model.Solutions().size())}));
  // The 1-based pick becomes the 0-based row index: "2" picks row 1.
  model.Pick(static_cast<int>(number) - 1);
}

std::string MessageText(const CTProjectFileMessage& message)
{
  // The project message carries one parameter, which fills the message text.
  return i18n::GetUnicodeString(message.nMsgNo, {message.szParam});
}

void OpenProject(CTSelectionModel& model, const SelectOptions& o, CTBaseFactory& factory)
{
  CTBrisaProjectData data;
  // A load failure comes back as a message and is reported prefixed with the project path.
  if (const auto failure =
        CTBrisaProjectIO::LoadProjectFile(*o.project, CTBrisaProjectIO::CatalogueOptions(&factory), data))
    throw CommandError(*o.project + ": " + MessageText(*failure));
  // A --family given on the command line replaces the project's family; otherwise nullopt leaves
  // the project's own family.
  const std::optional<int> family = o.family ? std::optional<int>(FamilyCode(*o.family)) : std::nullopt;
  // ApplyProject gets the remaining options as a callback, so options given on the command line
  // override the values read from the file.
  ApplyProject(model, data, [&] { ApplyInputs(model, o); }, family);
}

void SaveProject(CTSelectionModel& model, const std::string& szFile)
{
  const std::optional<CTBrisaProjectData> data = ProjectOfSelection(model);
  // Without a picked unit there is nothing to save, and the error uses kMsgNoSelectedDevice with
  // no parameter.
  if (!data)
    throw CommandError(MessageText({CTBrisaProjectIO::kMsgNoSelectedDevice, {}}));
  if (const auto failure = CTBrisaProjectIO::SaveProjectFile(szFile, *data))
    throw CommandError(MessageText(*failure));
}

void Apply(CTSelectionModel& model, const SelectOptions& o, CTBaseFactory& factory)
{
  // Without a project, the family is set outside the bulk change so that its units and ranges are
  // in place before ApplyInputs types values against them. The speed check and the pick follow,
  // because both depend on the family and the solutions the inputs produce.
  if (o.project) {
    OpenProject(model, o, factory);
  } else {
    if (o.family)
      model.SetFamily(FamilyCode(*o.family));
    model.BeginBulkChange();
    ApplyInputs(model, o);
    model.EndBulkChange();
  }
  CheckMaxSpeed(model, o);
  Pick(model, o);
}

// ---- output --------------------------------------------------------------------

Json Number(double value)
{
  // NaN, infinities and anything at or below kNoValue become JSON null, so a missing result never
  // appears as a number.
  return std::isfinite(value) && value > kNoValue ? Json(value) : Json(nullptr);
}

Json MessageJson(const CTSelectionMessage& message)
{
  // Each message is written with its code, its message number and the translated text built from
  // its parameters.
  return {{"code", message.nCode}, {"number", message.nMsgNo},
          {"text", SelectionMessageText(message, [](int nMsgNo, const i18n::MessageParams& params) {
             return i18n::GetUnicodeString(nMsgNo, params);
           })}};
}

Json StateJson(const RepPsychroPoint& p)
{
  // One air state: dry bulb, relative humidity, absolute humidity and enthalpy (the "e" field),
  // each null when missing.
  return {{"DBT", Number(p.DBT)}, {"RH", Number(p.RH)}, {"AH", Number(p.AH)}, {"e", Number(p.e)}};
}

Json HeaterJson(const AWHeaterSet& heater)
{
  return {{"user_kW", Number(heater.UserHeater)}, {"calculated_kW", Number(heater.CalcHeater)}};
}

Json RangeJson(const CTTemperatureRange& range)
{
  // The range limits are written as they stand, without the null mapping of Number.
  return {{"min_C", range.min}, {"max_C", range.max}};
}

Json OptionalJson(const std::optional<double>& value)
{
  return value ? Json(*value) : Json(nullptr);
}

// The unit's data sheet in base units (mm, kg, V, A, kW, l/s, °C, %, kg/h).
Json DataSheetJson(const CTUnitDataSheet& d)
{
  Json options = Json::array();
  for (const CTDataSheetOption& o : d.options)
    options.push_back({{"name", o.szName}, {"description", o.szDescription}, {"width_mm", o.width},
                       {"height_mm", o.height}, {"depth_mm", o.depth}, {"mca", o.szMCA}});
  return {
    {"name", d.szQualifiedName},
    {"family", d.nFamily},
    {"dimensions", {{"width_mm", d.width}, {"height_mm", d.height}, {"depth_mm", d.depth}, {"weight_kg", d.weight},
                    {"ductDiameter_mm", d.ductDiameter}, {"nominalAirflow_ls", d.nominalAirflow},
                    {"nominalHumidity_kgh", d.nominalHumidity}}},
    {"electrical", {{"powerSupply", d.szPowerSupply}, {"frequency", d.szFrequency}, {"phases", d.szPhases},
                    {"voltage_V", d.voltage}, {"minVoltage_V", d.minVoltage}, {"maxVoltage_V", d.maxVoltage},
                    {"mca_A", d.mca}, {"mfa_A", d.mfa}, {"rla_A", d.rla}, {"fla_A", d.fla}}},
    {"supplySpeed", {{"soundLevel", d.szSoundLevel}, {"current", d.szCurrent}, {"powerInput_kW", d.powerInput}}},
    {"specificFanPower_Wm3s", OptionalJson(d.specificFanPower)},
    {"limits", {{"ambient", RangeJson(d.ambient)}, {"room", RangeJson(d.room)},
                {"maxAmbientRH_pct", d.maxAmbientRH}, {"maxRoomRH_pct", d.maxRoomRH},
                {"upsideDown", d.bUpsideDown}, {"minVentilationIn_C", d.minVentilationInTemp},
                {"maxExhaustRH_pct", d.maxExhaustRH}, {"maxVentilationOutRH_pct", d.maxVentOutRH},
                {"maxCoilInRH_pct", d.maxCoilInRH},
                {"fanOnly", FamilyTraits(d.nFamily).bFanOnlyLimits
                              ? Json{{"range", RangeJson(d.fanOnly)}, {"minCoolingRH_pct", d.minCoolingRH},
                                     {"minHeatingRH_pct", d.minHeatingRH}}
                              : Json(nullptr)}}},
    {"options", options},
  };
}

Json ModeJson(const CTModeResults& r, bool bCooling)
{
  // Three shapes are possible. With no computation and no message, only computed:false is written.
  // With a message but no computation, the code and message are added. Only a computed mode gets
  // states, efficiencies, heaters, capacities and savings.
  if (!r.bComputed && !r.Message)
    return {{"computed", false}};
  Json mode = {{"computed", r.bComputed}, {"code", r.nCode}};
  mode["message"] = r.Message ? MessageJson(*r.Message) : Json(nullptr);
  if (!r.bComputed)
    return mode;
  const AWPsychroSet& s = r.States;
  mode["states"] = {{"RA", StateJson(s.RA)}, {"OA", StateJson(s.OA)}, {"EA", StateJson(s.EA)},
                    {"SA", StateJson(s.SA)}, {"VI", StateJson(s.VI)}, {"VO", StateJson(s.VO)},
                    {"CI", StateJson(s.CI)}, {"HI", StateJson(s.HI)}};
  mode["temperatureEfficiency_pct"] = Number(r.TemperatureEff);
  mode["enthalpyEfficiency_pct"] = Number(r.EnthalpyEff);
  mode["heaters"] = {{"inlet", HeaterJson(r.InletHeater)}, {"supply", HeaterJson(r.SupplyHeater)},
                     {"inletSwitchTemp_C", r.AmbientLimit == kNoTemperature ? Json(nullptr) : Number(r.AmbientLimit)}};
  // Cooling reports total and sensible capacity, heating only its heat capacity, so readers of
  // "capacities" must know the mode.
  if (bCooling)
    mode["capacities"] = {{"total_kW", Number(r.TotalCap)}, {"sensible_kW", Number(r.SensibleCap)}};
  else
    mode["capacities"] = {{"heating_kW", Number(r.HeatCap)}};
  mode["savings"] = {{"latent_kW", Number(r.LatentSavings)},
                     {"sensible_kW", Number(r.SensibleSavings)},
                     {"total_kW", Number(r.LatentSavings + r.SensibleSavings)}};
  mode["humidification_kgh"] = Number(r.Humidification);
  mode["supplyTemp_C"] = Number(r.SupplyTemp);
  return mode;
}

Json EspJson(const CTEspData& esp)
{
  // Available comes from the ESP data's own Available(), not from the other fields listed here.
  return {{"fan_Pa", esp.FanPressure}, {"filter_Pa", esp.FilterDrop}, {"plenum_Pa", esp.PlenumDrop},
          {"available_Pa", esp.Available()}, {"additionalResistance_Pa", esp.AdditionalResistance}};
}

// The inputs that hold another value than asked for, in base units; an
// opened project's unit that is not picked; then
// what the picked unit's results need said (the exchanger adds load, the
// discharge is missed), with the mode and the message number.
Json NoticesJson(const CTSelectionModel& model)
{
  // Input notices come first and carry input, typed, used and reason fields. The project and
  // result notices below have neither input nor typed value.
  Json notices = Json::array();
  for (const CTInputNotice& notice : model.Notices())
    notices.push_back({{"input", notice.szInput},
                       {"typed", notice.Typed},
                       {"used", notice.Used},
                       {"reason", notice.Reason == TLimitReason::Requirement ? "requirement" : "range"},
                       {"text", MessageJson(NoticeMessage(notice, i18n::TranslatedText(notice.szCaption)))["text"]}});
  // Without a picked unit there are no project or result notices, so only the input notices are
  // returned.
  if (!model.CurrentBrisa())
    return notices;
  if (const auto& notice = model.ProjectNotice())
    notices.push_back({{"reason", "project"}, {"number", notice->nMsgNo}, {"text", MessageJson(*notice)["text"]}});
  // Cooling notices come before heating, and each is tagged with its mode so that PrintMode can
  // show each with its own mode.
  for (const bool cooling : {true, false})
    for (const CTSelectionMessage& message : (cooling ? model.CoolingResults() : model.HeatingResults()).Notices)
      notices.push_back({{"mode", cooling ? "cooling" : "heating"},
                         {"reason", "result"},
                         {"number", message.nMsgNo},
                         {"text", MessageJson(message)["text"]}});
  return notices;
}

// Why each unit of the family offered no solution.
Json RejectionsJson(const CTSelectionModel& model)
{
  Json rejections = Json::array();
  for (const CTUnitRejection& r : model.Rejections()) {
    // A missing filter class takes precedence over the code. Code 0 without that flag means plain
    // "no solution". Any other code is turned into the matching selection error message.
    const CTSelectionMessage message = r.bNoFilter   ? CTSelectionMessage{0, kMsgNoFilterOfClass, {}}
                                       : r.nCode == 0 ? CTSelectionMessage{0, kMsgNoSolution, {}}
                                                      : SelectionErrorMessage(r.nCode, nullptr, 0);
    // Only the message text is kept, next to the unit name and the raw code.
    rejections.push_back({{"unit", r.szUnit}, {"code", r.nCode}, {"message", MessageJson(message)["text"]}});
  }
  return rejections;
}

Json ResultJson(CTSelectionModel& model)
{
  Json out;
  out["family"] = {{"code", model.Family()}, {"name", Cls_BrisaData::Family2Str(model.Family())}};
  // Input values are read with GetVal and written in their base units, as the keys' suffixes name
  // them.
  out["inputs"] = {{"supply_ls", model.TotalSupply().GetVal()},
                   {"exhaust_ls", model.TotalExhaust().GetVal()},
                   {"espSupply_Pa", model.DesignSupplyESP().GetVal()},
                   {"espExhaust_Pa", model.DesignExhaustESP().GetVal()},
                   {"altitude_m", model.Altitude().GetVal()},
                   {"familyAirflowRange_ls", {model.MinAirflow(), model.MaxAirflow()}}};
  const CTSelectionFigures figures = model.Figures();
  // The model's required airflows are in m³/h and the figures' in l/s; both are written under
  // their own suffix.
  out["requiredAirflow"] = {{"supply_m3h", model.SupplyAir()}, {"exhaust_m3h", model.ExhaustAir()},
                            {"supply_ls", figures.RequiredSupply_ls}, {"exhaust_ls", figures.RequiredExhaust_ls}};
  out["notices"] = NoticesJson(model);
  out["message"] = model.Message() ? MessageJson(*model.Message()) : Json(nullptr);
  out["rejections"] = RejectionsJson(model);
  Json solutions = Json::array();
  // Solutions are written in the model's row order, which the text output numbers from 1 to match
  // --pick.
  for (const CTSolutionRow& row : model.SolutionRows())
    solutions.push_back({{"unit", row.szUnit}, {"supplySpeed", row.szSupplySpeed},
                         {"exhaustSpeed", row.szExhaustSpeed}, {"sortKey", row.SelKey}, {"plenum", row.bHasPlenum},
                         {"airflowShare_pct", row.AirflowShare_pct}, {"availableSupply_Pa", row.SupplyAvailable_Pa},
                         {"availableExhaust_Pa", row.bHasExhaust ? Json(row.ExhaustAvailable_Pa) : Json(nullptr)}});
  out["solutions"] = solutions;
  Cls_Brisa* unit = model.CurrentBrisa();
  // Without a picked unit, "picked" is null and the per-unit sections (ESP, results, options, data
  // sheet) are never built.
  if (!unit) {
    out["picked"] = nullptr;
    return out;
  }
  // The index is 1-based, so it matches the number given to --pick.
  Json picked = {{"index", model.SelectedRow() + 1}, {"name", unit->GetQualifiedName()}};
  picked["esp"] = {{"supply", EspJson(model.SupplyEsp())}, {"exhaust", EspJson(model.ExhaustEsp())}};
  picked["exhaustSupplyRatio"] = model.ExhaustSupplyRatio();
  picked["airflowShare_pct"] = figures.AirflowShare_pct;
  picked["powerInput_kW"] = OptionalJson(figures.PowerInput_kW);
  picked["specificFanPower_Wm3s"] = OptionalJson(figures.SpecificFanPower_Wm3s);
  // The W per cfm value and the SFP class are derived only when the specific fan power exists;
  // otherwise both are null.
  const std::optional<double>& sfp = figures.SpecificFanPower_Wm3s;
  picked["specificFanPower_WperCfm"] = sfp ? Json(WattsPerCfm(*sfp)) : Json(nullptr);
  picked["sfpClass"] = sfp ? Json(SfpClassOf(*sfp)) : Json(nullptr);
  picked["cooling"] = ModeJson(model.CoolingResults(), true);
  picked["heating"] = ModeJson(model.HeatingResults(), false);
  // FillOptions runs before UsedOptions is read, which is why this function takes a non-const
  // model.
  model.FillOptions();
  Json options = Json::array();
  for (const CTOptionRow& row : model.UsedOptions()) {
    Json option = {{"name", row.szName}, {"type", row.nType}, {"quantity", row.nQuantity}, {"standard", row.bStandard}};
    // The applied_kW key is present only for options that carry a power, rather than being written
    // as null.
    if (row.AppliedPower_kW)
      option["applied_kW"] = *row.AppliedPower_kW;
    options.push_back(option);
  }
  picked["usedOptions"] = options;
  picked["datasheet"] = DataSheetJson(PickedUnitDataSheet(model));
  out["picked"] = picked;
  return out;
}

// ---- text output: the window's captions in the user's language, values in the units in effect ----

std::string Tr(const char* szText) { return i18n::TranslatedText(szText); }

// A value of the JSON (in the base unit) in the unit in effect, without its unit; "-" for none.
std::string Cell(const Json& value, U_RepUnit unit, double offset = 0)
{
  // The JSON value is in the base unit. The offset is added before the value is formatted in the
  // unit in effect. Anything that is not a number, null included, prints as "-".
  return value.is_number() ? TU_Form::PutFmtDimensionedValue(value.get<double>() + offset, unit, 1, true) : "-";
}

std::string Shown(const Json& value, U_RepUnit unit, double offset = 0)
{
  // Same as Cell with the current unit's caption appended; a missing value prints "-" with no
  // unit.
  return value.is_number() ? Cell(value, unit, offset) + " " + TU_Form::GetCurrentString(unit) : "-";
}

std::string Fixed(const Json& value, int nDigits)
{
  // Fixed digits with the decimal separator in effect; there is no unit conversion, so it is meant
  // for percentages and other unitless numbers.
  return value.is_number() ? Number2FmtStr(value.get<double>(), 0, nDigits, TU_Form::GetDecimalSeparator()) : "-";
}

std::size_t CharCount(const std::string& text)
{
  // Widths are counted in decoded characters, so "°" or "✔" counts as one column.
  return docs::DecodeUtf8(text).size(); // characters, not bytes
}

// Catalogue texts reach the terminal in the table: their control characters
// (C0, DEL and C1, which start escape sequences) are dropped.
std::string WithoutControls(const std::string& szText)
{
  std::string out;
  out.reserve(szText.size());
  // Bytes below 0x20 and 0x7F are single-byte controls and are skipped. Other bytes, including the
  // lead and continuation bytes of UTF-8 characters, are copied.
  for (std::size_t i = 0; i < szText.size(); ++i) {
    const auto c = static_cast<unsigned char>(szText[i]);
    if (c < 0x20 || c == 0x7F)
      continue;
    // A C1 control is two bytes in UTF-8, 0xC2 followed by 0x80 to 0x9F; both bytes are dropped.
    // 0xC2 0xA0 and above are kept, so a no-break space survives.
    if (c == 0xC2 && i + 1 < szText.size() && static_cast<unsigned char>(szText[i + 1]) < 0xA0 &&
        static_cast<unsigned char>(szText[i + 1]) >= 0x80) {
      ++i;
      continue;
    }
    out += szText[i];
  }
  return out;
}

// Columns as wide as their widest cell or title: the first nLeftColumns
// left-aligned, the others (numbers) right-aligned.
class TextTable
{
public:
  // The titles are stored as the first row, so they count toward the column widths and print
  // first.
  TextTable(std::vector<std::string> titles, std::size_t nLeftColumns) : v_leftColumns(nLeftColumns)
  {
    Add(std::move(titles));
  }
  void Add(std::vector<std::string> cells) { v_rows.push_back(std::move(cells)); }
  void Print() const
  {
    std::vector<std::size_t> widths;
    // Every column is as wide as its longest cell over all rows. Rows may have different lengths,
    // so the vector grows to the longest row.
    for (const std::vector<std::string>& row : v_rows)
      for (std::size_t i = 0; i < row.size(); ++i) {
        widths.resize(std::max(widths.size(), i + 1), 0);
        widths[i] = std::max(widths[i], CharCount(row[i]));
      }
    for (const std::vector<std::string>& row : v_rows) {
      std::string line = " ";
      for (std::size_t i = 0; i < row.size(); ++i) {
        // widths[i] is at least this cell's character count, because it is the maximum over all
        // rows, so the subtraction cannot wrap.
        const std::string pad(widths[i] - CharCount(row[i]), ' ');
        // Each cell is preceded by two spaces after a one-space margin. Left columns are padded on
        // the right, the others on the left.
        line += "  " + (i < v_leftColumns ? row[i] + pad : pad + row[i]);
      }
      // The right padding of the last cell is trimmed, so lines carry no trailing spaces.
      while (!line.empty() && line.back() == ' ')
        line.pop_back();
      std::cout << WithoutControls(line) << '\n';
    }
  }

private:
  std::size_t v_leftColumns;
  std::vector<std::vector<std::string>> v_rows;
};

void PrintLine(const std::string& szCaption, const std::string& szValue, const char* szIndent = "  ")
{
  // The indent defaults to two spaces; top-level lines pass "" instead.
  std::cout << WithoutControls(szIndent + i18n::Labelled(szCaption, szValue)) << '\n';
}

void PrintStates(const Json& states)
{
  const auto unit = [](U_RepUnit u) { return " " + TU_Form::GetCurrentString(u); };
  // Each column title carries the unit in effect. Relative humidity is always shown in %.
  TextTable table({Tr("State"), Tr("Dry bulb") + unit(U_Temperature), Tr("Relative humidity") + " %",
                   Tr("Absolute humidity") + unit(U_Humidity), Tr("Enthalpy") + unit(U_Enthalpy)},
                  1);
  // The offset depends on the current temperature unit's index and is added to every enthalpy
  // before it is formatted.
  const double enthalpyOffset = DeltaEnthalpy(TU_Form::GetNewIndex(U_Temperature)); // imperial counts from 0 °F
  // ordered_json keeps insertion order, so the rows follow ModeJson: RA, OA, EA, SA, VI, VO, CI,
  // HI.
  for (const auto& [name, s] : states.items())
    table.Add({name, Cell(s["DBT"], U_Temperature), Fixed(s["RH"], 1), Cell(s["AH"], U_Humidity),
               Cell(s["e"], U_Enthalpy, enthalpyOffset)});
  table.Print();
}

// A mode's results with the notices of its results (out["notices"] with its "mode").
void PrintMode(bool bCooling, const Json& mode, const Json& notices)
{
  std::cout << '\n' << Tr(bCooling ? "Cooling" : "Heating") << '\n';
  // The message is printed before the computed check, so a mode that stopped on an error still
  // shows it. ModeJson always writes "code" together with "message".
  if (mode.contains("message") && !mode["message"].is_null())
    PrintLine(Tr("Error") + " " + std::to_string(mode["code"].get<int>()), mode["message"]["text"].get<std::string>());
  if (!mode.value("computed", false)) {
    std::cout << "  " << Tr("Not computed") << '\n';
    return;
  }
  // Only result notices of this mode are printed. Input and project notices have no "mode" and go
  // to standard error in ApplySelectOptions.
  for (const Json& notice : notices)
    if (notice.value("mode", "") == (bCooling ? "cooling" : "heating"))
      PrintLine(Tr("Notice"), notice["text"].get<std::string>());
  PrintStates(mode["states"]);
  PrintLine(Tr("Temperature exchange efficiency"), Fixed(mode["temperatureEfficiency_pct"], 1) + " %");
  PrintLine(Tr("Enthalpy exchange efficiency"), Fixed(mode["enthalpyEfficiency_pct"], 1) + " %");
  const Json& capacities = mode["capacities"];
  if (bCooling) {
    PrintLine(Tr("Total cooling capacity"), Shown(capacities["total_kW"], U_Power));
    PrintLine(Tr("Sensible cooling capacity"), Shown(capacities["sensible_kW"], U_Power));
  } else {
    PrintLine(Tr("Heating capacity"), Shown(capacities["heating_kW"], U_Power));
  }
  PrintLine(Tr("Latent heat savings"), Shown(mode["savings"]["latent_kW"], U_Power));
  PrintLine(Tr("Sensible heat savings"), Shown(mode["savings"]["sensible_kW"], U_Power));
  PrintLine(Tr("Total heat savings"), Shown(mode["savings"]["total_kW"], U_Power));
  const Json& heaters = mode["heaters"];
  PrintLine(Tr("Inlet heater user setting"), Shown(heaters["inlet"]["user_kW"], U_Power));
  PrintLine(Tr("Inlet heater calculated minimum"), Shown(heaters["inlet"]["calculated_kW"], U_Power));
  PrintLine(Tr(bCooling ? "Switch on inlet heater above" : "Switch on inlet heater below"),
            Shown(heaters["inletSwitchTemp_C"], U_Temperature));
  PrintLine(Tr("Supply heater user setting"), Shown(heaters["supply"]["user_kW"], U_Power));
  PrintLine(Tr("Supply heater calculated minimum"), Shown(heaters["supply"]["calculated_kW"], U_Power));
  // The humidification line appears only for a positive amount.
  if (mode["humidification_kgh"].is_number() && mode["humidification_kgh"].get<double>() > 0)
    PrintLine(Tr("Humidification amount"), Fixed(mode["humidification_kgh"], 1) + " kg/h");
  if (mode["supplyTemp_C"].is_number())
    PrintLine(Tr("Supply temperature"), Shown(mode["supplyTemp_C"], U_Temperature));
}

void PrintSolutions(const Json& solutions)
{
  std::cout << '\n' << Tr("Solutions") << '\n';
  // Four left-aligned columns; only the sort key is right-aligned.
  TextTable table({"#", Tr("Device"), Tr("Supply speed"), Tr("Exhaust speed"), Tr("Sort key")}, 4);
  int n = 0;
  for (const Json& s : solutions)
    table.Add({std::to_string(++n), s["unit"].get<std::string>() + (s["plenum"].get<bool>() ? " ✔" : ""),
               s["supplySpeed"].get<std::string>(), s["exhaustSpeed"].get<std::string>(), Fixed(s["sortKey"], 1)});
  table.Print();
}

void PrintText(const Json& out)
{
  PrintLine(Tr("Family"), out["family"]["name"].get<std::string>(), "");
  // The required airflows are m³/h in the JSON; the airflow unit's base is l/s.
  const auto airflow = [](const Json& m3h) { return m3h.is_number() ? Json(m3h.get<double>() / 3.6) : m3h; };
  PrintLine(Tr("Total supply airflow"), Shown(airflow(out["requiredAirflow"]["supply_m3h"]), U_Airflow), "");
  PrintLine(Tr("Total exhaust airflow"), Shown(airflow(out["requiredAirflow"]["exhaust_m3h"]), U_Airflow), "");
  // The model's overall message is shown here; Run also turns it into exit code 2 after printing.
  if (!out["message"].is_null())
    PrintLine(Tr("Message") + " " + std::to_string(out["message"]["number"].get<int>()),
              out["message"]["text"].get<std::string>(), "");
  PrintSolutions(out["solutions"]);
  // Without a pick, the text output ends after the solutions table.
  if (out["picked"].is_null())
    return;
  const Json& picked = out["picked"];
  std::cout << '\n';
  PrintLine(Tr("Selected unit") + " " + std::to_string(picked["index"].get<int>()), picked["name"].get<std::string>(), "");
  // Supply is printed first, then exhaust, each on one line with its four pressures.
  for (const bool bSupply : {true, false}) {
    const Json& esp = picked["esp"][bSupply ? "supply" : "exhaust"];
    PrintLine(Tr(bSupply ? "Supply" : "Exhaust"),
              Tr("Fan pressure") + " " + Shown(esp["fan_Pa"], U_Pressure) + ", " + Tr("Filter pressure drop") + " " +
                Shown(esp["filter_Pa"], U_Pressure) + ", " + Tr("Plenum pressure drop") + " " +
                Shown(esp["plenum_Pa"], U_Pressure) + ", " + Tr("Additional resistance") + " " +
                Shown(esp["additionalResistance_Pa"], U_Pressure));
  }
  PrintMode(true, picked["cooling"], out["notices"]);
  PrintMode(false, picked["heating"], out["notices"]);
}

} // namespace

// The public entry to the JSON result; it may run FillOptions on the model.
nlohmann::ordered_json SelectionJson(CTSelectionModel& model)
{
  return ResultJson(model);
}

std::string SelectionMessageText(const CTSelectionMessage& message)
{
  return i18n::GetUnicodeString(message.nMsgNo, message.params);
}

void ApplySelectOptions(CTSelectionModel& model, const SelectOptions& o, CTBaseFactory& factory)
{
  // Notices go to standard error, so standard output holds only the table or the JSON.
  Apply(model, o, factory);
  // Every input that holds another value than asked for is said once.
  for (const Json& notice : NoticesJson(model))
    std::cerr << i18n::TranslatedText("notice") << ": " << notice["text"].get<std::string>() << '\n';
}

void EndWithSelectionMessage(const CTSelectionModel& model)
{
  // Exit code 2 marks a selection message, as the command's help text states.
  if (model.Message())
    throw CommandError(i18n::GetUnicodeString(model.Message()->nMsgNo, model.Message()->params), 2);
}

// If any pressure unit already normalises to "inh2o", the imperial units are taken as present, so
// repeated calls add them at most once.
void UseProgramUnits()
{
  for (int index = 0; index < TU_Form::DimensionCount(U_Pressure); ++index)
    if (NormalisedUnit(TU_Form::GetSpecificString(U_Pressure, index)) == "inh2o")
      return;
  TU_Form::AddImperialUnits();
}

void UseUnitSystem(bool bImperial)
{
  UseProgramUnits();
  // Each dimension is paired with the normalised caption of its imperial unit.
  static const std::pair<U_RepUnit, const char*> kImperial[] = {
    {U_Temperature, "f"}, {U_Humidity, "gpp"}, {U_Enthalpy, "btu/lbs"}, {U_Airflow, "cfm"},
    {U_Length, "ft"},     {U_Surface, "ft2"},  {U_Pressure, "inh2o"},   {U_Power, "btu/h"}};
  for (const auto& [group, caption] : kImperial) {
    // The index falls back to 0, the base unit. When bImperial is false the search never runs, so
    // every listed dimension returns to its base unit. When several units match, the last one
    // found is used.
    int index = 0;
    for (int i = 0; bImperial && i < TU_Form::DimensionCount(group); ++i)
      if (NormalisedUnit(TU_Form::GetSpecificString(group, i)) == caption)
        index = i;
    TU_Form::SetNewIndex(group, index, false);
  }
}

namespace {

void Run(const SelectOptions& o, const CommonOptions& common)
{
  // The steps run in order: messages, units, catalogue, model, options, optional save, output, and
  // finally the exit on a message.
  i18n::RegisterProgramMessages();
  UseProgramUnits();
  const auto session = OpenProgramCatalogue(common, std::make_unique<CTEngineFactory>());
  CTSelectionModel model(&session->Factory());
  ApplySelectOptions(model, o, session->Factory());
  // The project is saved before the output is printed and before the message check, so a picked
  // selection is written even when the command then ends with code 2.
  if (o.saveProject)
    SaveProject(model, *o.saveProject);
  const Json out = ResultJson(model);
  if (o.json)
    std::cout << out.dump(2) << '\n';
  else
    PrintText(out);
  std::cout.flush();
  // The error is raised only after the full output has been flushed, so the result is printed
  // before the exit code 2.
  if (model.Message())
    throw CommandError(out["message"]["text"].get<std::string>(), 2);
}

} // namespace

void AddSelectOptions(CLI::App& cmd, SelectOptions& o)
{
  cmd.add_option("--family", o.family, "brisa|dorsa|pelmar-mf (default brisa)");
  cmd.add_option("--airflow-per-person", o.airflowPerPerson, "Airflow per person (default 5 l/s)");
  cmd.add_option("--room-surface", o.roomSurface, "Room surface (default 100 m²)");
  auto* area = cmd.add_option("--area-per-person", o.areaPerPerson, "Area per person (default 5 m²)");
  // --persons and --area-per-person cannot be given together, because they choose different
  // requirement modes.
  cmd.add_option("--persons", o.persons, "Number of persons: the requirement by persons")->excludes(area);
  cmd.add_option("--supply", o.supply, "Total supply airflow, entered directly");
  cmd.add_option("--exhaust", o.exhaust, "Total exhaust airflow, entered directly");
  cmd.add_option("--altitude", o.altitude, "Site altitude (default 0 m)");
  cmd.add_option("--esp-supply", o.espSupply, "Design supply ESP (default 150 Pa)");
  cmd.add_option("--esp-exhaust", o.espExhaust, "Design exhaust ESP (default 150 Pa)");
  cmd.add_option("--supply-filter", o.supplyFilter, "none|F6|F7|F8 (Brisa only)");
  cmd.add_option("--exhaust-filter", o.exhaustFilter, "none|F6|F7|F8 (Brisa only)");
  cmd.add_option("--plenum", o.plenum, "none|oa-ea|all");
  cmd.add_option("--max-speed", o.maxSpeed, "Highest speed type allowed (default the family's highest)");
  cmd.add_flag("--upside-down", o.upsideDown, "Upside-down installation (where the unit allows it)");
  cmd.add_option("--cooling-room", o.coolingRoom, "Cooling room air T,RH (default 27 °C, wet bulb 19 °C)");
  cmd.add_option("--cooling-ambient", o.coolingAmbient, "Cooling ambient air T,RH (default 35,50)");
  cmd.add_option("--heating-room", o.heatingRoom, "Heating room air T,RH (default 20,50)");
  cmd.add_option("--heating-ambient", o.heatingAmbient, "Heating ambient air T,RH (default 7,50)");
  cmd.add_option("--cooling-discharge", o.coolingDischarge, "Pelmar-MF discharge in cooling (default 18 °C)");
  cmd.add_option("--heating-discharge", o.heatingDischarge, "Pelmar-MF discharge in heating (default 25 °C)");
  cmd.add_option("--supply-temp", o.supplyTemp, "Brisa: minimum supply temperature in heating");
  cmd.add_option("--cooling-inlet-heater", o.coolingInletHeater, "User inlet heater in cooling, kW");
  cmd.add_option("--heating-inlet-heater", o.heatingInletHeater, "User inlet heater in heating, kW");
  cmd.add_option("--supply-heater", o.supplyHeater, "Brisa: user supply heater in heating, kW");
  cmd.add_option("--pick", o.pick, "The solution whose results are computed (default 1, the first)");
  // The command line rejects a --project path that is not an existing file before Run is reached.
  cmd.add_option("--project", o.project,
                  "Opens a project file as the window does; the other options given override its values")
    ->check(CLI::ExistingFile);
}

void AddSelectCommand(CLI::App& app, const CommonOptions& common)
{
  auto* cmd = app.add_subcommand(
    "select", "Selects units for a room: required airflows, sorted solutions, cooling and heating results. "
              "Values take a unit suffix (1200m3/h, 333l/s, 700cfm, 150Pa, 0.6inH2O, -10C, 14F); a bare "
              "number is in the base unit (l/s, m², m, Pa, °C, kW). Exit code 2: a selection message.");
  // The options live in a shared object owned by the callback, so they outlive this function until
  // the command runs.
  auto o = std::make_shared<SelectOptions>();
  AddSelectOptions(*cmd, *o);
  cmd->add_option("--save-project", o->saveProject, "Writes the selection (picked solution, options) as a project file");
  cmd->add_flag("--json", o->json, "Prints the result as JSON");
  // common is captured by reference, so it must stay alive until the app has parsed and run its
  // callbacks.
  cmd->callback([o, &common] { Run(*o, common); });
}

} // namespace aw::cli
