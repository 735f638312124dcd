// airwright-cli energy: the year of the selected unit over a climate — what
// the exchanger recovers, the frost and supply heaters, the fans, cost, CO₂
// and payback — as a table or as JSON.

#include "cli/Commands.h"
#include "cli/SelectOptions.h"

#include "energy/AnnualEnergy.h"
#include "energy/EnergyView.h"
#include "energy/SfpClass.h"
#include "energy/ShippedClimates.h"
#include "engine/EngineFactory.h"
#include "engine/SelectionModel.h"
#include "i18n/BaseMsgMan.h"
#include "platform/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace aw::cli {

namespace {

using Json = nlohmann::ordered_json;

struct EnergyOptions
{
  SelectOptions select;
  std::string climate;
  energy::CTOperatingSchedule schedule;
  bool noSummerBypass = false;
  std::optional<double> heatPrice, coolingPrice, electricityPrice, eer, co2Heat, co2Electricity, extraInvestment;
  bool json = false;
};

// The preferences, with what the command line gives in their place.
energy::CTEnergySettings SettingsOf(const EnergyOptions& o)
{
  energy::CTEnergySettings s = energy::CTEnergySettings::Load(platform::SettingsStore::User());
  const auto take = [](double& value, const std::optional<double>& option) {
    if (option)
      value = *option;
  };
  take(s.HeatPrice, o.heatPrice);
  take(s.CoolingPrice, o.coolingPrice);
  take(s.ElectricityPrice, o.electricityPrice);
  take(s.Eer, o.eer);
  take(s.Co2Heat, o.co2Heat);
  take(s.Co2Electricity, o.co2Electricity);
  take(s.ExtraInvestment, o.extraInvestment);
  if (o.noSummerBypass)
    s.bSummerBypass = false;
  return s;
}

// A weather file's elevation becomes the altitude unless the command line or the project sets one.
bool OfferElevation(CTSelectionModel& model, const energy::CTClimate& climate, const EnergyOptions& o)
{
  if (!climate.Elevation_m || o.select.altitude || o.select.project)
    return false;
  model.Altitude().SetTypedVal(*climate.Elevation_m, 0);
  model.AltitudeCallBack();
  for (const CTInputNotice& notice : model.Notices())
    if (notice.pInput == &model.Altitude()) {
      const CTSelectionMessage message = NoticeMessage(notice);
      std::cerr << "notice: " << i18n::GetUnicodeString(message.nMsgNo, message.params) << '\n';
    }
  return true;
}

Json YearJson(const energy::CTAnnualEnergy& year, const energy::CTClimate& climate,
              const energy::CTOperatingSchedule& schedule, const energy::CTEnergySettings& s)
{
  const energy::CTEnergyTotals& t = year.totals;
  const auto optional = [](const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); };
  Json out;
  out["climate"] = {{"name", climate.szName},
                    {"source", climate.szSource},
                    {"elevation_m", optional(climate.Elevation_m)},
                    {"hourly", !climate.hours.empty()}};
  out["schedule"] = {{"hoursPerDay", schedule.HoursPerDay},   {"daysPerWeek", schedule.DaysPerWeek},
                     {"startHour", schedule.StartHour},       {"holidayWeeks", schedule.HolidayWeeks},
                     {"offShare", schedule.OffShare},         {"offFanPowerFactor", schedule.OffShare * schedule.OffShare * schedule.OffShare}};
  out["settings"] = {{"heatPrice_perkWh", s.HeatPrice},        {"coolingPrice_perkWh", s.CoolingPricePerKWh()},
                     {"electricityPrice_perkWh", s.ElectricityPrice}, {"eer", s.Eer},
                     {"co2Heat_kgperkWh", s.Co2Heat},          {"co2Electricity_kgperkWh", s.Co2Electricity},
                     {"extraInvestment", s.ExtraInvestment},   {"summerBypass", s.bSummerBypass}};
  out["fanPower_kW"] = year.bHasFanPower ? Json(year.FanPower_kW) : Json(nullptr);
  Json bins = Json::array();
  for (const energy::CTEnergyBin& b : year.bins)
    bins.push_back({{"dryBulb_C", b.climate.DryBulb_C},
                    {"humidityRatio_kgkg", b.climate.HumidityRatio},
                    {"operatingHours", b.climate.OperatingHours},
                    {"offHours", b.climate.OffHours},
                    {"mode", energy::ModeName(b.mode)},
                    {"code", b.nCode},
                    {"recovery_kW", b.Recovery_kW},
                    {"bypassed", b.bBypassed},
                    {"outsideRangeHours", b.OutsideRangeHours},
                    {"recoveredHeat_kWh", b.RecoveredHeat_kWh},
                    {"recoveredCooling_kWh", b.RecoveredCooling_kWh},
                    {"inletHeater_kWh", b.InletHeater_kWh},
                    {"inletHeaterHours", b.InletHeaterHours},
                    {"supplyHeater_kWh", b.SupplyHeater_kWh},
                    {"humidification_kg", b.Humidification_kg},
                    {"fans_kWh", b.Fans_kWh}});
  out["bins"] = bins;
  out["totals"] = {{"operatingHours", t.OperatingHours},
                   {"offHours", t.OffHours},
                   {"outsideRangeHours", t.OutsideRangeHours},
                   {"recoveredHeat_kWh", t.RecoveredHeat_kWh},
                   {"recoveredCooling_kWh", t.RecoveredCooling_kWh},
                   {"annualEfficiency_pct", optional(t.AnnualEfficiency_pct)},
                   {"inletHeater_kWh", t.InletHeater_kWh},
                   {"inletHeaterHours", t.InletHeaterHours},
                   {"lowestBin_C", optional(t.LowestBin_C)},
                   {"supplyHeater_kWh", t.SupplyHeater_kWh},
                   {"humidification_kg", t.Humidification_kg},
                   {"fans_kWh", year.bHasFanPower ? Json(t.Fans_kWh) : Json(nullptr)},
                   {"costSaved", t.CostSaved()},
                   {"fanCost", t.FanCost},
                   {"inletHeaterCost", t.InletHeaterCost},
                   {"netSaved", t.NetSaved()},
                   {"co2Saved_kg", t.Co2Saved_kg},
                   {"payback_a", optional(t.Payback_a)}};
  Json notes = Json::array();
  for (const energy::CTEnergyNote& note : energy::EnergyNotes(year))
    notes.push_back(note.szDetail.empty() ? note.szText : note.szText + " " + note.szDetail);
  out["notes"] = notes;
  return out;
}

std::string Tr(const std::string& szText) { return i18n::TranslatedText(szText); }

void PrintBlock(const CTViewBlock& block)
{
  std::cout << Tr(block.szTitle) << '\n';
  for (const CTViewPair& pair : block.pairs)
    std::cout << "  " << Tr(pair.szLabel) << ": " << pair.szValue << '\n';
}

void PrintYear(const CTSelectionModel& model, const energy::CTAnnualEnergy& year, const energy::CTClimate& climate,
               const energy::CTOperatingSchedule& schedule, const energy::CTEnergySettings& settings)
{
  std::cout << model.CurrentBrisa()->GetQualifiedName() << '\n';
  PrintBlock(energy::EnergyInputsBlock(climate, schedule, settings));
  PrintBlock(energy::EnergyTotalsBlock(year));
  for (const energy::CTEnergyNote& note : energy::EnergyNotes(year))
    std::cout << Tr(note.szText) << (note.szDetail.empty() ? "" : " " + note.szDetail) << '\n';
}

void Run(const EnergyOptions& o, const CommonOptions& common)
{
  i18n::RegisterProgramMessages();
  UseProgramUnits();
  const auto session = OpenProgramCatalogue(common, std::make_unique<CTEngineFactory>());
  CTSelectionModel model(&session->Factory());
  ApplySelectOptions(model, o.select, session->Factory());
  energy::CTClimate climate;
  try {
    const std::vector<std::string> shipped = energy::ShippedClimateNames();
    const std::string name = !o.climate.empty() ? o.climate : shipped.empty() ? std::string() : shipped.front();
    if (name.empty())
      throw CommandError(Translated("energy needs --climate FILE.epw|BINS.csv"));
    climate = energy::LoadClimate(name, model.Air());
  } catch (const energy::CTClimateFileError& e) {
    throw CommandError(e.what());
  }
  const bool altitudeFromClimate = OfferElevation(model, climate, o);
  const energy::CTEnergySettings settings = SettingsOf(o);
  if (const std::string invalid = settings.Invalid(); !invalid.empty())
    throw CommandError("the " + invalid + " lies outside its range");
  const std::optional<energy::CTAnnualEnergy> year = energy::RunAnnualEnergy(model, climate, o.schedule, settings);
  if (!year) {
    EndWithSelectionMessage(model);
    throw CommandError(Translated("no unit is selected"));
  }
  if (o.json) {
    Json out;
    out["unit"] = model.CurrentBrisa()->GetQualifiedName();
    out["altitude_m"] = model.Altitude().GetVal();
    out["altitudeFromClimate"] = altitudeFromClimate;
    const std::optional<double> sfp = model.Figures().SpecificFanPower_Wm3s;
    out["sfpClass"] = sfp ? Json(SfpClassOf(*sfp)) : Json(nullptr);
    out.update(YearJson(*year, climate, o.schedule, settings));
    std::cout << out.dump(1) << '\n';
  } else {
    PrintYear(model, *year, climate, o.schedule, settings);
  }
  std::cout.flush();
  EndWithSelectionMessage(model);
}

} // namespace

void AddEnergyCommand(CLI::App& app, const CommonOptions& common)
{
  auto* cmd = app.add_subcommand(
    "energy", "The year of the selected unit (the select options choose it) over a climate: recovered heat and "
              "cooling, inlet-heater (frost) hours and energy, supply heater, humidification, fans, cost, CO2 "
              "and payback. Prices and factors default to the preferences. Exit code 2: a selection message.");
  auto o = std::make_shared<EnergyOptions>();
  cmd->add_option("--climate", o->climate,
                  "A weather file (.epw), a bin table (.csv) or a shipped climate's name (default: the first shipped)");
  cmd->add_option("--hours-per-day", o->schedule.HoursPerDay, "Operating hours per day, from 7:00 (default 24)")
    ->check(CLI::Range(0.0, 24.0));
  cmd->add_option("--days-per-week", o->schedule.DaysPerWeek, "Operating days per week, from Monday (default 7)")
    ->check(CLI::Range(0, 7));
  cmd->add_option("--start-hour", o->schedule.StartHour, "The hour operation starts (default 7)")->check(CLI::Range(0, 23));
  cmd->add_option("--holiday-weeks", o->schedule.HolidayWeeks, "Weeks of holiday per year (default 0)")
    ->check(CLI::Range(0.0, 52.0));
  cmd->add_option("--off-share", o->schedule.OffShare,
                  "Airflow share outside operating hours, 0 … 1 (default 0: off); the fans draw share³")
    ->check(CLI::Range(0.0, 1.0));
  cmd->add_flag("--no-summer-bypass", o->noSummerBypass, "Counts a bin where recovery adds load as a negative saving");
  cmd->add_option("--heat-price", o->heatPrice, "Price per kWh of heat")->check(CLI::NonNegativeNumber);
  auto* cooling = cmd->add_option("--cooling-price", o->coolingPrice, "Price per kWh of cooling")
                    ->check(CLI::NonNegativeNumber);
  cmd->add_option("--electricity-price", o->electricityPrice, "Price per kWh of electricity")
    ->check(CLI::NonNegativeNumber);
  cmd->add_option("--eer", o->eer, "Energy efficiency ratio of the cooling (with the electricity price)")
    ->check(CLI::PositiveNumber)
    ->excludes(cooling);
  cmd->add_option("--co2-heat", o->co2Heat, "kg CO2 per kWh of heat")->check(CLI::NonNegativeNumber);
  cmd->add_option("--co2-electricity", o->co2Electricity, "kg CO2 per kWh of electricity")->check(CLI::NonNegativeNumber);
  cmd->add_option("--extra-investment", o->extraInvestment, "The unit's extra cost, for the simple payback")
    ->check(CLI::NonNegativeNumber);
  cmd->add_flag("--json", o->json, "Prints the bins and totals as JSON");
  AddSelectOptions(*cmd, o->select);
  cmd->callback([o, &common] { Run(*o, common); });
}

} // namespace aw::cli
