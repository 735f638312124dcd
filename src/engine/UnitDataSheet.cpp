#include "engine/UnitDataSheet.h"

#include "air/NumberFormat.h"
#include "air/SI_Units.h"
#include "air/ValueFormatting.h"

#include "catalogue/ClDocumentation.h"
#include "catalogue/ClPolynomial.h"
#include "catalogue/ClPowerSupply.h"
#include "engine/ClBrisa.h"
#include "engine/SelectionModel.h"
#include "engine/FamilyTraits.h"
#include "engine/SfpClass.h"

#include <charconv>
#include <memory>

namespace aw {
namespace {

// The number a stored text starts with ("230V" gives 230); 0 when there is none.
double LeadingNumber(const std::string& szText)
{
  const char* first = szText.data();
  const char* last = first + szText.size();
  while (first != last && *first == ' ')
    ++first;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end != first ? value : 0;
}

// The first documentation record that refers to the unit (class and object number).
void ReadDocumentation(Cls_Brisa& pUnit, CTUnitDataSheet& data)
{
  for (Cls_BrisaDocumentation* doc : AllRecordsOf<Cls_BrisaDocumentation>(false, pUnit.GetFactory())) {
    std::int32_t clsID = 0, objID = 0;
    doc->GetDevice_REF(clsID, objID);
    if (clsID != pUnit.TableIndex() || objID != pUnit.GetID())
      continue;
    data.width = doc->GetWidth();
    data.height = doc->GetHeight();
    data.depth = doc->GetDepth();
    data.weight = doc->GetWeight();
    return;
  }
}

void ReadElectricalData(Cls_Brisa& pUnit, CTUnitDataSheet& data)
{
  std::unique_ptr<Cls_PowerSupply> supply;
  std::unique_ptr<Cls_DevPSAllowed> allowance;
  pUnit.GetStandardPSData(supply, allowance);
  if (supply) {
    data.szPowerSupply = supply->GetName();
    data.szFrequency = Cls_PowerSupply::FrequencyString(supply->GetFrequencyKind());
    data.szPhases = supply->GetPhases();
    data.voltage = LeadingNumber(supply->GetVoltage());
  }
  if (allowance) {
    data.minVoltage = LeadingNumber(allowance->GetMinVolts());
    data.maxVoltage = LeadingNumber(allowance->GetMaxVolts());
    data.mca = allowance->GetMCA();
    data.mfa = allowance->GetMFA();
    data.rla = allowance->GetRLA();
    data.fla = allowance->GetFLA();
  }
}

void ReadSupplySpeed(const Cls_Brisa& pUnit, CTUnitDataSheet& data)
{
  const Cls_BrisaSpeed* speed = pUnit.GetSupplySpeed();
  if (!speed)
    return;
  std::string exhaust;
  pUnit.GetSpeedNames(data.szSupplySpeed, exhaust);
  data.szSoundLevel = speed->GetSoundLevel();
  data.szCurrent = speed->GetCurrent();
  data.powerInput = speed->GetPowerInput() / 1000; // stored in W
}

void ReadRanges(const Cls_Brisa& pUnit, bool bUpsideDown, CTUnitDataSheet& data)
{
  const bool pelmar = FamilyTraits(pUnit.GetType()).bFanOnlyLimits;
  data.ambient = {pUnit.GetOAMinTemp(), pUnit.GetOAMaxTemp()};
  data.room = {pUnit.GetRAMinTemp(), pUnit.GetRAMaxTemp()};
  data.maxAmbientRH = pUnit.GetOAMaxRH();
  // Pelmar-MF keeps its minimum humidity in heating in the room maximum's field.
  data.maxRoomRH = pelmar ? 0 : pUnit.GetRAMaxRH();
  data.bUpsideDown = bUpsideDown && pUnit.GetCanBeUpsideDown();
  const Cls_Brisa::ExchangeLimits limits = pUnit.LimitsFor(data.bUpsideDown);
  data.minVentilationInTemp = limits.tV;
  if (!pelmar) {
    data.maxExhaustRH = limits.rhoE;
    data.maxVentOutRH = limits.rhoV;
    data.maxCoilInRH = FamilyTraits(pUnit.GetType()).bHasCoil ? limits.rhoC : 0;
  } else {
    data.fanOnly = {pUnit.GetMinTempFanOnly(), pUnit.GetMaxTempFanOnly()};
    data.minCoolingRH = pUnit.GetMinCoolRH();
    data.minHeatingRH = pUnit.GetMinHeatRH();
  }
}

// The options of the unit's combinations, in the combinations' order.
void ReadOptions(Cls_Brisa& pUnit, CTUnitDataSheet& data)
{
  for (Cls_DevOptCombination* combination : pUnit.GetOptionCombinationsForBrisa()) {
    const std::unique_ptr<Cls_DeviceOption> option = combination->GetDeviceOption();
    if (!option)
      continue;
    data.options.push_back({option->GetName(), option->GetDescription(), option->GetWidth(), option->GetHeight(),
                            option->GetDepth(), option->GetMCA()});
  }
}

std::string Number(double value, int nDigits)
{
  return value == 0 ? std::string() : Number2FmtStr(value, 1, nDigits, TU_Form::GetDecimalSeparator());
}

std::string WithUnit(const std::string& szNumber, const char* szUnit)
{
  return szNumber.empty() ? szNumber : szNumber + szUnit;
}

std::string Percent(double value)
{
  return WithUnit(Number(value, 0), "%");
}

// "50Hz" as an engineer writes it: "50 Hz".
std::string SpacedFrequency(std::string szFrequency)
{
  const std::size_t hz = szFrequency.find("Hz");
  if (hz != std::string::npos && hz > 0 && szFrequency[hz - 1] != ' ')
    szFrequency.insert(hz, " ");
  return szFrequency;
}

// The stored phases ("1", "3", "3N") in words: one whole phrase, so that a
// language can word it its own way. Phases of another kind stay as stored.
std::string PhaseWords(const std::string& szPhases, const DataSheetTranslation& translate)
{
  const bool neutral = szPhases.find('N') != std::string::npos;
  const char* phrase = szPhases.find('3') != std::string::npos
                         ? (neutral ? "Three phase with neutral" : "Three phase")
                         : szPhases.find('1') != std::string::npos ? (neutral ? "Single phase with neutral" : "Single phase")
                                                                   : nullptr;
  if (!phrase)
    return szPhases;
  return translate ? translate(phrase) : phrase;
}

// "Single phase, 50 Hz, 230 V" in place of the catalogue's code of the supply ("V1").
std::string PowerSupplyWords(const CTUnitDataSheet& d, const DataSheetTranslation& translate)
{
  std::string words;
  for (const std::string& part :
       {PhaseWords(d.szPhases, translate), SpacedFrequency(d.szFrequency), WithUnit(Number(d.voltage, 0), " V")})
    if (!part.empty())
      words += (words.empty() ? "" : ", ") + part;
  return words.empty() ? d.szPowerSupply : words;
}

std::string Range(const CTTemperatureRange& range)
{
  return FormatTemperature(range.min, false) + " .. " + FormatTemperature(range.max, true);
}

CTDataSheetSection Dimensions(const CTUnitDataSheet& d)
{
  return {"Box_Dimensions",
          "Dimensions",
          true,
          {{"Txt_WHD", "W×H×D", FormatWHD(d.width, d.height, d.depth)},
           {"Txt_Weight", "Weight", FormatMass(d.weight)},
           {"Txt_DuctDiameter", "Duct diameter", FormatShortLength(d.ductDiameter, true)},
           {"Txt_NominalAirflow", "Nominal airflow", FormatAirflow(d.nominalAirflow)},
           {"Txt_NominalHumidity", "Nominal humidity (at nominal airflow and dryness)",
             WithUnit(Number(d.nominalHumidity, 1), " kg/h")}},
          true};
}

CTDataSheetSection Electrical(const CTUnitDataSheet& d, const DataSheetTranslation& translate)
{
  const bool range = d.minVoltage != 0 || d.maxVoltage != 0;
  return {"Box_Electrical",
          "Electrical data",
          true,
          {{"Txt_PowerSupply", "Power supply", PowerSupplyWords(d, translate)},
           {"Txt_Frequency", "Frequency", SpacedFrequency(d.szFrequency)},
           {"Txt_Phases", "Phases", d.szPhases},
           {"Txt_Voltage", "Voltage", WithUnit(Number(d.voltage, 0), " V")},
           {"Txt_VoltageRange", "Voltage range",
            range ? Number(d.minVoltage, 0) + "~" + Number(d.maxVoltage, 0) + " V" : std::string()},
           {"Txt_MCA", "MCA", WithUnit(Number(d.mca, 2), " A")},
           {"Txt_MFA", "MFA", WithUnit(Number(d.mfa, 2), " A")},
           {"Txt_RLA", "RLA", WithUnit(Number(d.rla, 2), " A")},
           {"Txt_FLA", "FLA", WithUnit(Number(d.fla, 2), " A")}},
          false};
}

CTDataSheetSection SupplySpeed(const CTUnitDataSheet& d)
{
  // The box names the speed its figures belong to.
  return {"Box_Speed",
          d.szSupplySpeed.empty() ? "Supply speed" : "Supply speed: " + d.szSupplySpeed,
          true,
          {{"Txt_SoundLevel", "Sound level", d.szSoundLevel},
           {"Txt_Current", "Current", WithDecimalSeparator(d.szCurrent, TU_Form::GetDecimalSeparator())},
           {"Txt_PowerInput", "Power input at this speed", FormatPower(d.powerInput)},
           {"Txt_SpecificFanPower", "Specific fan power", FormatSfpWithClass(d.specificFanPower)}},
          true};
}

CTDataSheetSection Ranges(const CTUnitDataSheet& d)
{
  return {"Box_Ranges",
          "Operating ranges",
          true,
          {{"Txt_AmbientRange", "Ambient temperature", Range(d.ambient)},
           {"Txt_RoomRange", "Room temperature", Range(d.room)},
           {"Txt_MaxAmbientRH", "Maximum ambient humidity", Percent(d.maxAmbientRH)},
           {"Txt_MaxRoomRH", "Maximum room humidity", Percent(d.maxRoomRH)}},
          true};
}

// Below this temperature of the air entering the exchanger the inlet heater
// is switched on; the value the model applies to the unit as installed.
CTDataSheetSection HeaterThreshold(const CTUnitDataSheet& d)
{
  return {"Box_VIMinHeaterTemp",
          "Heater threshold temperature",
          true,
          {{"Txt_VIMinTemp", "Minimum temperature", FormatTemperature(d.minVentilationInTemp, true)}},
          true};
}

// The humidity limits of the exchanger as installed; Pelmar-MF has none.
CTDataSheetSection HumidityMaxima(const CTUnitDataSheet& d)
{
  return {"Box_RHMaxima",
          "Relative humidity maxima",
          !FamilyTraits(d.nFamily).bFanOnlyLimits,
          {{"Txt_MaxExhaustRH", "Exhaust air", Percent(d.maxExhaustRH)},
           {"Txt_MaxVentOutRH", "Ventilation out", Percent(d.maxVentOutRH)},
           {"Txt_MaxCoilInRH", "Coil in", Percent(d.maxCoilInRH)}},
          false};
}

CTDataSheetSection FanOnly(const CTUnitDataSheet& d)
{
  return {"Box_FanOnly",
          "Fan only",
          FamilyTraits(d.nFamily).bFanOnlyLimits,
          {{"Txt_FanOnlyRange", "Temperature range", Range(d.fanOnly)},
           {"Txt_MinCoolingRH", "Minimum humidity in cooling", Percent(d.minCoolingRH)},
           {"Txt_MinHeatingRH", "Minimum humidity in heating", Percent(d.minHeatingRH)}},
          false};
}

} // namespace

std::string FormatWHD(double width, double height, double depth)
{
  return FormatShortLength(width, false) + "×" + FormatShortLength(height, false) + "×" +
         FormatShortLength(depth, true);
}

std::vector<CTDataSheetSection> DataSheetSections(const CTUnitDataSheet& data, const DataSheetTranslation& translate)
{
  return {Dimensions(data),      Electrical(data, translate), SupplySpeed(data), Ranges(data),
          HeaterThreshold(data), HumidityMaxima(data), FanOnly(data)};
}

CTUnitDataSheet GetUnitDataSheet(Cls_Brisa& pUnit, bool bUpsideDown)
{
  CTUnitDataSheet data;
  data.szQualifiedName = pUnit.GetQualifiedName();
  data.nFamily = pUnit.GetType();
  ReadDocumentation(pUnit, data);
  data.ductDiameter = pUnit.GetDuctDiam();
  data.nominalAirflow = pUnit.GetNomAirflow() / CTSelectionModel::kAirflowFactor; // m³/h to l/s
  data.nominalHumidity = pUnit.GetNomHumidity() > 0 ? pUnit.GetNomHumidity() : 0;
  ReadElectricalData(pUnit, data);
  ReadSupplySpeed(pUnit, data);
  ReadRanges(pUnit, bUpsideDown, data);
  ReadOptions(pUnit, data);
  return data;
}

CTUnitDataSheet PickedUnitDataSheet(const CTSelectionModel& model)
{
  CTUnitDataSheet data = GetUnitDataSheet(*model.CurrentBrisa(), model.InstalledUpsideDown());
  data.specificFanPower = model.Figures().SpecificFanPower_Wm3s;
  return data;
}

} // namespace aw
