#include "energy/Climate.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace aw::energy {

namespace {

constexpr double kWeeksPerYear = 52;
constexpr double kMolarMassRatio = 0.621945; // water vapour ÷ dry air

struct BinSum
{
  double humidityHours = 0, hours = 0, operating = 0;
};

int BinOf(double DryBulb_C)
{
  return static_cast<int>(std::floor(DryBulb_C + 0.5));
}

std::vector<CTClimateBin> Finish(const std::map<int, BinSum>& sums, double workingShare)
{
  std::vector<CTClimateBin> bins;
  for (const auto& [t, sum] : sums) {
    if (!(sum.hours > 0))
      continue;
    CTClimateBin bin;
    bin.DryBulb_C = t;
    bin.HumidityRatio = sum.humidityHours / sum.hours;
    bin.OperatingHours = sum.operating * workingShare;
    bin.OffHours = sum.hours - bin.OperatingHours;
    bins.push_back(bin);
  }
  return bins;
}

} // namespace

bool CTOperatingSchedule::Operates(int nHourOfDay, int nWeekday) const
{
  if (nWeekday >= DaysPerWeek)
    return false;
  if (HoursPerDay >= 24)
    return true;
  const int fromStart = (nHourOfDay - StartHour + 24) % 24;
  return fromStart < HoursPerDay;
}

double CTOperatingSchedule::WorkingWeeksShare() const
{
  return std::clamp((kWeeksPerYear - HolidayWeeks) / kWeeksPerYear, 0.0, 1.0);
}

double CTOperatingSchedule::OperatingShare() const
{
  return std::clamp(HoursPerDay, 0.0, 24.0) / 24 * std::clamp(DaysPerWeek, 0, 7) / 7.0 * WorkingWeeksShare();
}

std::string CTOperatingSchedule::Invalid() const
{
  if (!(HoursPerDay >= 0 && HoursPerDay <= 24))
    return "hours per day";
  if (DaysPerWeek < 0 || DaysPerWeek > 7)
    return "days per week";
  if (StartHour < 0 || StartHour > 23)
    return "start hour";
  if (!(HolidayWeeks >= 0 && HolidayWeeks <= kWeeksPerYear))
    return "holiday weeks";
  if (!(OffShare >= 0 && OffShare <= 1))
    return "airflow share outside operating hours";
  return {};
}

std::vector<CTClimateBin> ClimateBins(const CTClimate& climate, const CTOperatingSchedule& schedule)
{
  std::map<int, BinSum> sums;
  if (!climate.hours.empty()) {
    for (const CTWeatherHour& h : climate.hours) {
      BinSum& sum = sums[BinOf(h.DryBulb_C)];
      sum.humidityHours += h.HumidityRatio;
      sum.hours += 1;
      if (schedule.Operates(h.nHourOfDay, h.nWeekday))
        sum.operating += 1;
    }
    return Finish(sums, schedule.WorkingWeeksShare());
  }
  const double share = schedule.OperatingShare();
  for (const CTBinHours& row : climate.table) {
    BinSum& sum = sums[BinOf(row.DryBulb_C)];
    sum.humidityHours += row.HumidityRatio * row.Hours;
    sum.hours += row.Hours;
    sum.operating += row.Hours * share;
  }
  return Finish(sums, 1);
}

std::vector<CTBinHours> BinTableOf(const CTClimate& climate)
{
  std::vector<CTBinHours> table;
  for (const CTClimateBin& bin : ClimateBins(climate, CTOperatingSchedule{}))
    table.push_back({bin.DryBulb_C, bin.HumidityRatio, bin.Hours()});
  return table;
}

double HumidityRatioOf(double pv_Pa, double p_Pa)
{
  return kMolarMassRatio * pv_Pa / (p_Pa - pv_Pa);
}

} // namespace aw::energy
