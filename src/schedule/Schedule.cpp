#include "schedule/Schedule.h"

#include "platform/CaseFolding.h"

namespace aw::schedule {

namespace {

template <class T>
void Fill(std::optional<T>& field, const std::optional<T>& fallback)
{
  if (!field)
    field = fallback;
}

void FillConditions(CTRoomConditions& room, const CTRoomConditions& defaults)
{
  Fill(room.RoomDBT_C, defaults.RoomDBT_C);
  Fill(room.RoomRH_pct, defaults.RoomRH_pct);
  Fill(room.AmbientDBT_C, defaults.AmbientDBT_C);
  Fill(room.AmbientRH_pct, defaults.AmbientRH_pct);
}

} // namespace

CTRoomInputs DefaultedInputs(const CTRoomInputs& room, const CTRoomInputs& defaults)
{
  CTRoomInputs inputs = room;
  Fill(inputs.Family, defaults.Family);
  Fill(inputs.Altitude_m, defaults.Altitude_m);
  FillConditions(inputs.Cooling, defaults.Cooling);
  FillConditions(inputs.Heating, defaults.Heating);
  Fill(inputs.SupplyFilter, defaults.SupplyFilter);
  Fill(inputs.ExhaustFilter, defaults.ExhaustFilter);
  Fill(inputs.EspSupply_Pa, defaults.EspSupply_Pa);
  Fill(inputs.EspExhaust_Pa, defaults.EspExhaust_Pa);
  return inputs;
}

const std::vector<std::string>& FamilyNames()
{
  static const std::vector<std::string> names = {"brisa", "dorsa", "pelmar-mf"};
  return names;
}

std::optional<int> FamilyOfName(const std::string& szName)
{
  return ChoiceOfName(FamilyNames(), szName);
}

const std::vector<std::string>& FilterNames()
{
  static const std::vector<std::string> names = {"none", "F6", "F7", "F8"};
  return names;
}

const std::vector<std::string>& PlenumNames()
{
  static const std::vector<std::string> names = {"none", "oa-ea", "all"};
  return names;
}

std::optional<int> ChoiceOfName(const std::vector<std::string>& names, const std::string& szName)
{
  for (std::size_t i = 0; i < names.size(); ++i)
    if (platform::EqualsIgnoreCase(szName, names[i]))
      return static_cast<int>(i);
  return std::nullopt;
}

} // namespace aw::schedule
