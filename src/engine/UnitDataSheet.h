#pragma once
// The data sheet of one unit as the catalogue holds it: dimensions, electrical
// data of the standard power supply, the supply speed, operating limits and
// options. The Database page, the command line and the report read it; its
// sections give the texts they show, in the units in effect.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace aw {

class Cls_Brisa;
class CTSelectionModel;

struct CTTemperatureRange
{
  double min = 0; // °C
  double max = 0; // °C
};

struct CTDataSheetOption
{
  std::string szName;
  std::string szDescription;
  double width = 0, height = 0, depth = 0; // mm
  std::string szMCA;
};

struct CTUnitDataSheet
{
  std::string szQualifiedName;
  int nFamily = 0;
  double width = 0, height = 0, depth = 0; // mm
  double weight = 0;                       // kg
  // Electrical data of the standard power supply.
  std::string szPowerSupply;
  std::string szFrequency;
  std::string szPhases; // as stored: the number, "N" for a neutral conductor
  double voltage = 0, minVoltage = 0, maxVoltage = 0; // V
  double mca = 0, mfa = 0, rla = 0, fla = 0;          // A
  // The supply speed; the catalogue keeps sound level and current as texts with their unit.
  std::string szSupplySpeed; // its name
  std::string szSoundLevel;
  std::string szCurrent;
  double powerInput = 0;    // kW
  // Of a picked solution: both fans' power input over the larger airflow, W/(m³/s).
  std::optional<double> specificFanPower;
  double ductDiameter = 0;  // mm
  double nominalHumidity = 0; // kg/h, 0 for none
  double nominalAirflow = 0;  // l/s
  CTTemperatureRange ambient, room;
  double maxAmbientRH = 0, maxRoomRH = 0; // %
  // The limits of the exchanger as the unit is installed (upside down or
  // not): the ones the performance model applies.
  bool bUpsideDown = false;
  double minVentilationInTemp = 0;                         // °C, below it the inlet heater is needed
  double maxExhaustRH = 0, maxVentOutRH = 0, maxCoilInRH = 0; // %
  // Units with a fan-only operation (Pelmar-MF).
  CTTemperatureRange fanOnly;
  double minCoolingRH = 0, minHeatingRH = 0; // %
  std::vector<CTDataSheetOption> options;
};

// pUnit: a picked solution (its supply speed is the one shown) or a catalogue
// unit; bUpsideDown: installed upside down (ignored where the unit cannot be).
CTUnitDataSheet GetUnitDataSheet(Cls_Brisa& pUnit, bool bUpsideDown = false);
// The data sheet of the model's picked solution as it is installed, with its
// specific fan power at the delivered airflows; the model has a picked unit.
CTUnitDataSheet PickedUnitDataSheet(const CTSelectionModel& model);

// One shown line of the data sheet: its key ("Txt_WHD"), caption and text.
struct CTDataSheetRow
{
  std::string szKey, szCaption, szText;
};

struct CTDataSheetSection
{
  std::string szKey, szCaption; // "Box_Dimensions", "Dimensions"
  bool bShown = true;           // the section applies to the unit
  std::vector<CTDataSheetRow> rows;
  bool bLeftColumn = true;      // of the two columns of the technical data
};

// The interface language's text of an English phrase the data sheet composes
// into a value ("Three phase with neutral"); none keeps the English.
using DataSheetTranslation = std::function<std::string(const std::string&)>;

// The sections in the order the page and the report show them, the values
// written in the units in effect; a value of 0 is no value and shows nothing.
// Captions stay English: their readers translate them.
std::vector<CTDataSheetSection> DataSheetSections(const CTUnitDataSheet& data,
                                                  const DataSheetTranslation& translate = {});

// Width × height × depth: the first two without unit, the depth with it.
std::string FormatWHD(double width, double height, double depth);

} // namespace aw
