#pragma once
// A schedule: the rooms of a building, each with the inputs of one selection
// by name (independent of any catalogue build), and the project-wide
// defaults that fill what a room leaves empty.
//
// Values are held in the base units of the selection's inputs: airflow l/s,
// surface m², length m, pressure Pa, temperature °C, relative humidity %,
// heater power kW. An empty optional is a field the room does not set.

#include <optional>
#include <string>
#include <vector>

namespace aw::schedule {

// One operating mode's design conditions.
struct CTRoomConditions
{
  std::optional<double> RoomDBT_C, RoomRH_pct, AmbientDBT_C, AmbientRH_pct;
  std::optional<double> Discharge_C;    // Pelmar-MF
  std::optional<double> InletHeater_kW; // a user inlet heater
  bool operator==(const CTRoomConditions&) const = default;
};

// The inputs of one selection as the Selection page holds them.
struct CTRoomInputs
{
  std::optional<int> Family; // 0 Brisa, 1 Dorsa, 2 Pelmar-MF
  std::optional<double> Altitude_m;
  // The airflow requirement: per person with the area per person and the
  // room surface, or with the number of persons; or total airflows.
  std::optional<double> AirflowPerPerson_ls, Persons, AreaPerPerson_m2, RoomSurface_m2;
  std::optional<double> TotalSupply_ls, TotalExhaust_ls;
  std::optional<double> EspSupply_Pa, EspExhaust_Pa;
  std::optional<int> SupplyFilter, ExhaustFilter; // 0 none, 1 F6, 2 F7, 3 F8
  std::optional<int> Plenum;                      // 0 none, 1 OA/EA, 2 all
  std::optional<bool> UpsideDown;
  std::optional<std::string> MaxSpeed; // untranslated speed type name
  CTRoomConditions Cooling, Heating;
  std::optional<double> SupplyTemp_C, SupplyHeater_kW; // Brisa heating
  bool operator==(const CTRoomInputs&) const = default;
};

// A used option by its catalogue name.
struct CTRoomOption
{
  std::string szName;
  int nQuantity = 1;
  bool operator==(const CTRoomOption&) const = default;
};

// A solution pinned by unit name and the untranslated speed of each side as the
// solution list names it ("High", "Ultra-high 3"; the exhaust's empty for a
// family without one).
struct CTPinnedSolution
{
  std::string szUnit, szSupplySpeed, szExhaustSpeed;
  bool operator==(const CTPinnedSolution&) const = default;
};

struct CTScheduleRoom
{
  std::string szTag, szName, szNote;
  CTRoomInputs inputs;
  std::vector<CTRoomOption> options;
  std::optional<CTPinnedSolution> pinned; // none: the first offered solution
  // Why the room book's row could not be read (one line); such a room is
  // listed with its reason and not selected.
  std::optional<std::string> szReadError;
  bool operator==(const CTScheduleRoom&) const = default;
};

struct CTSchedule
{
  std::string szProjectName;
  // Project-wide defaults: only the fields DefaultedInputs names are taken.
  CTRoomInputs defaults;
  std::vector<CTScheduleRoom> rooms;
  bool operator==(const CTSchedule&) const = default;
};

// The room's inputs with the defaults filled in where the room leaves a
// field empty. Defaulted fields: family, altitude, the room and ambient
// conditions of both modes, the supply and exhaust filters and ESPs. The
// airflow requirement is never defaulted: a persons requirement leaves area
// per person and room surface absent, and that absence has a meaning.
CTRoomInputs DefaultedInputs(const CTRoomInputs& room, const CTRoomInputs& defaults);

// Family names as files and command lines write them ("brisa", "dorsa", "pelmar-mf").
const std::vector<std::string>& FamilyNames();
// The family code of a name (any case), none for an unknown name.
std::optional<int> FamilyOfName(const std::string& szName);
// Filter and plenum choices by name: "none", "F6", "F7", "F8" / "none", "oa-ea", "all".
const std::vector<std::string>& FilterNames();
const std::vector<std::string>& PlenumNames();
std::optional<int> ChoiceOfName(const std::vector<std::string>& names, const std::string& szName);

} // namespace aw::schedule
