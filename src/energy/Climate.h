#pragma once
// A site's climate for the annual energy: either hourly outdoor air (a
// weather file) or a bin table (hours per dry-bulb temperature with the
// mean coincident humidity), and the operating schedule that splits the
// hours into operating and non-operating ones. Both sources reduce to the
// same 1 K bins, so that a weather file and the bin table made from it give
// the same year.
//
// Units: dry bulb °C, humidity ratio kg/kg, hours h, pressure Pa.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace aw::energy {

// A damaged climate file: one line naming file, line and field.
class CTClimateFileError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// One hour of outdoor air.
struct CTWeatherHour
{
  double DryBulb_C = 0;
  double HumidityRatio = 0; // kg/kg, at the hour's pressure
  int nHourOfDay = 0;       // 0 … 23: the hour starts at nHourOfDay:00
  int nWeekday = 0;         // 0 Monday … 6 Sunday
};

// A row of a bin table: the hours of the year at a dry bulb with their mean humidity.
struct CTBinHours
{
  double DryBulb_C = 0;
  double HumidityRatio = 0; // kg/kg
  double Hours = 0;         // h per year
};

struct CTClimate
{
  std::string szName;   // "Lisbon (approximation)", the file's location
  std::string szSource; // where the data come from, with their licence
  std::optional<double> Elevation_m; // the site's elevation the file names
  // One of the two: hourly data, or the bin table.
  std::vector<CTWeatherHour> hours;
  std::vector<CTBinHours> table;
};

// When the unit runs. Outside those hours it runs at OffShare of its airflows
// (0: off). Holidays take whole weeks out of the operating hours.
struct CTOperatingSchedule
{
  double HoursPerDay = 24;   // 0 … 24, from StartHour on
  int DaysPerWeek = 7;       // 0 … 7, from Monday on
  int StartHour = 7;         // 0 … 23, used when HoursPerDay < 24
  double HolidayWeeks = 0;   // 0 … 52 per year
  double OffShare = 0;       // 0 … 1 of the airflows outside the operating hours

  // True when the hour (0 … 23) of the weekday (0 Monday) lies in the operating hours.
  bool Operates(int nHourOfDay, int nWeekday) const;
  // The share of the year's hours that are operating hours (a bin table has no time of day).
  double OperatingShare() const;
  // The share of the operating weeks that remain after the holidays.
  double WorkingWeeksShare() const;
  // The first value that lies outside its range, as "hours per day", else empty.
  std::string Invalid() const;
};

// A 1 K dry-bulb bin of the year, split by the schedule.
struct CTClimateBin
{
  double DryBulb_C = 0;
  double HumidityRatio = 0; // kg/kg, the mean of the bin's hours
  double OperatingHours = 0, OffHours = 0;
  double Hours() const { return OperatingHours + OffHours; }
};

// The climate's bins in ascending dry bulb: hourly data are binned to the
// nearest whole degree, a bin table's rows are split by the operating share.
std::vector<CTClimateBin> ClimateBins(const CTClimate& climate, const CTOperatingSchedule& schedule);

// The bin table of a climate (all hours, no schedule): the form that reads back to the same bins.
std::vector<CTBinHours> BinTableOf(const CTClimate& climate);

// The humidity ratio (kg/kg) of a water vapour pressure pv at the total pressure p (Pa).
double HumidityRatioOf(double pv_Pa, double p_Pa);

} // namespace aw::energy
