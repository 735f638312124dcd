#include "schedule/ScheduleFile.h"

#include "platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace aw::schedule {

namespace {

using Json = nlohmann::ordered_json;

// A field that cannot be read: where (room and field) and what was expected.
class FieldError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

template <class Owner>
struct NumberField
{
  const char* szKey;
  std::optional<double> Owner::*pField;
};

const NumberField<CTRoomInputs> kInputNumbers[] = {
  {"altitude_m", &CTRoomInputs::Altitude_m},
  {"airflowPerPerson_ls", &CTRoomInputs::AirflowPerPerson_ls},
  {"persons", &CTRoomInputs::Persons},
  {"areaPerPerson_m2", &CTRoomInputs::AreaPerPerson_m2},
  {"roomSurface_m2", &CTRoomInputs::RoomSurface_m2},
  {"supply_ls", &CTRoomInputs::TotalSupply_ls},
  {"exhaust_ls", &CTRoomInputs::TotalExhaust_ls},
  {"espSupply_Pa", &CTRoomInputs::EspSupply_Pa},
  {"espExhaust_Pa", &CTRoomInputs::EspExhaust_Pa},
  {"supplyTemp_C", &CTRoomInputs::SupplyTemp_C},
  {"supplyHeater_kW", &CTRoomInputs::SupplyHeater_kW},
};

const NumberField<CTRoomConditions> kConditionNumbers[] = {
  {"roomDBT_C", &CTRoomConditions::RoomDBT_C},
  {"roomRH_pct", &CTRoomConditions::RoomRH_pct},
  {"ambientDBT_C", &CTRoomConditions::AmbientDBT_C},
  {"ambientRH_pct", &CTRoomConditions::AmbientRH_pct},
  {"discharge_C", &CTRoomConditions::Discharge_C},
  {"inletHeater_kW", &CTRoomConditions::InletHeater_kW},
};

template <class Owner>
void PutNumbers(Json& out, const Owner& owner, const auto& fields)
{
  for (const NumberField<Owner>& field : fields)
    if (owner.*field.pField)
      out[field.szKey] = *(owner.*field.pField);
}

void PutChoice(Json& out, const char* szKey, const std::optional<int>& value, const std::vector<std::string>& names)
{
  if (value && *value >= 0 && *value < static_cast<int>(names.size()))
    out[szKey] = names[static_cast<std::size_t>(*value)];
}

Json ConditionsJson(const CTRoomConditions& c)
{
  Json out = Json::object();
  PutNumbers(out, c, kConditionNumbers);
  return out;
}

Json InputsJson(const CTRoomInputs& in)
{
  Json out = Json::object();
  PutChoice(out, "family", in.Family, FamilyNames());
  PutNumbers(out, in, kInputNumbers);
  PutChoice(out, "supplyFilter", in.SupplyFilter, FilterNames());
  PutChoice(out, "exhaustFilter", in.ExhaustFilter, FilterNames());
  PutChoice(out, "plenum", in.Plenum, PlenumNames());
  if (in.UpsideDown)
    out["upsideDown"] = *in.UpsideDown;
  if (in.MaxSpeed)
    out["maxSpeed"] = *in.MaxSpeed;
  if (Json c = ConditionsJson(in.Cooling); !c.empty())
    out["cooling"] = c;
  if (Json h = ConditionsJson(in.Heating); !h.empty())
    out["heating"] = h;
  return out;
}

Json RoomJson(const CTScheduleRoom& room)
{
  Json out = {{"tag", room.szTag}, {"name", room.szName}};
  if (!room.szNote.empty())
    out["note"] = room.szNote;
  out.update(InputsJson(room.inputs));
  if (!room.options.empty()) {
    Json options = Json::array();
    for (const CTRoomOption& option : room.options)
      options.push_back({{"name", option.szName}, {"quantity", option.nQuantity}});
    out["options"] = options;
  }
  if (room.pinned)
    out["solution"] = {{"unit", room.pinned->szUnit},
                       {"supplySpeed", room.pinned->szSupplySpeed},
                       {"exhaustSpeed", room.pinned->szExhaustSpeed}};
  if (room.szReadError)
    out["notRead"] = *room.szReadError;
  return out;
}

// ---- reading ----

// Reads the fields of one JSON object, each once; what is left over is an unknown field.
class ObjectReader
{
public:
  ObjectReader(const Json& object, std::string szWhere) : v_object(object), v_where(std::move(szWhere))
  {
    if (!object.is_object())
      Fail("", "expected an object");
  }

  [[noreturn]] void Fail(const std::string& szField, const std::string& szWhat) const
  {
    throw FieldError(v_where + (szField.empty() ? "" : (v_where.empty() ? "field " : ", field ") + szField) + ": " +
                     szWhat);
  }

  const Json* Find(const std::string& szKey)
  {
    v_read.insert(szKey);
    const auto it = v_object.find(szKey);
    return it == v_object.end() ? nullptr : &*it;
  }

  std::optional<double> Number(const std::string& szKey)
  {
    const Json* value = Find(szKey);
    if (!value)
      return std::nullopt;
    if (!value->is_number())
      Fail(szKey, "expected a number");
    return value->get<double>();
  }

  std::optional<std::string> Text(const std::string& szKey)
  {
    const Json* value = Find(szKey);
    if (!value)
      return std::nullopt;
    if (!value->is_string())
      Fail(szKey, "expected a text");
    return value->get<std::string>();
  }

  std::optional<bool> Flag(const std::string& szKey)
  {
    const Json* value = Find(szKey);
    if (!value)
      return std::nullopt;
    if (!value->is_boolean())
      Fail(szKey, "expected true or false");
    return value->get<bool>();
  }

  std::optional<int> Choice(const std::string& szKey, const std::vector<std::string>& names)
  {
    const std::optional<std::string> text = Text(szKey);
    if (!text)
      return std::nullopt;
    const std::optional<int> choice = ChoiceOfName(names, *text);
    if (!choice) {
      std::string known;
      for (const std::string& name : names)
        known += (known.empty() ? "" : "|") + name;
      Fail(szKey, "\"" + *text + "\" is not one of " + known);
    }
    return choice;
  }

  template <class Owner>
  void Numbers(Owner& owner, const auto& fields)
  {
    for (const NumberField<Owner>& field : fields)
      owner.*field.pField = Number(field.szKey);
  }

  // Every field of the object was read.
  void Finish() const
  {
    for (const auto& [key, value] : v_object.items())
      if (!v_read.contains(key))
        Fail(key, "unknown field");
  }

  const std::string& Where() const { return v_where; }

private:
  const Json& v_object;
  std::string v_where;
  std::set<std::string> v_read;
};

CTRoomConditions ReadConditions(ObjectReader& parent, const std::string& szKey)
{
  CTRoomConditions c;
  const Json* value = parent.Find(szKey);
  if (!value)
    return c;
  ObjectReader reader(*value, parent.Where() + (parent.Where().empty() ? "" : ", ") + szKey);
  reader.Numbers(c, kConditionNumbers);
  reader.Finish();
  return c;
}

CTRoomInputs ReadInputs(ObjectReader& reader)
{
  CTRoomInputs in;
  in.Family = reader.Choice("family", FamilyNames());
  reader.Numbers(in, kInputNumbers);
  in.SupplyFilter = reader.Choice("supplyFilter", FilterNames());
  in.ExhaustFilter = reader.Choice("exhaustFilter", FilterNames());
  in.Plenum = reader.Choice("plenum", PlenumNames());
  in.UpsideDown = reader.Flag("upsideDown");
  in.MaxSpeed = reader.Text("maxSpeed");
  in.Cooling = ReadConditions(reader, "cooling");
  in.Heating = ReadConditions(reader, "heating");
  return in;
}

std::vector<CTRoomOption> ReadOptions(ObjectReader& room)
{
  std::vector<CTRoomOption> options;
  const Json* list = room.Find("options");
  if (!list)
    return options;
  if (!list->is_array())
    room.Fail("options", "expected a list");
  for (const Json& item : *list) {
    ObjectReader reader(item, room.Where() + ", option " + std::to_string(options.size() + 1));
    CTRoomOption option;
    option.szName = reader.Text("name").value_or("");
    if (option.szName.empty())
      reader.Fail("name", "expected the option's name");
    const std::optional<double> quantity = reader.Number("quantity");
    if (quantity && (*quantity < 1 || *quantity != static_cast<int>(*quantity)))
      reader.Fail("quantity", "expected a whole number of at least 1");
    option.nQuantity = quantity ? static_cast<int>(*quantity) : 1;
    reader.Finish();
    options.push_back(std::move(option));
  }
  return options;
}

std::optional<CTPinnedSolution> ReadSolution(ObjectReader& room)
{
  const Json* value = room.Find("solution");
  if (!value)
    return std::nullopt;
  ObjectReader reader(*value, room.Where() + ", solution");
  CTPinnedSolution pin;
  pin.szUnit = reader.Text("unit").value_or("");
  if (pin.szUnit.empty())
    reader.Fail("unit", "expected the unit's name");
  pin.szSupplySpeed = reader.Text("supplySpeed").value_or("");
  pin.szExhaustSpeed = reader.Text("exhaustSpeed").value_or("");
  reader.Finish();
  return pin;
}

CTScheduleRoom ReadRoom(const Json& value, std::size_t nIndex)
{
  // The room is named by its tag once that is known, else by its place.
  std::string where = "room " + std::to_string(nIndex + 1);
  if (value.is_object() && value.contains("tag") && value["tag"].is_string())
    where = "room " + value["tag"].get<std::string>();
  ObjectReader reader(value, where);
  CTScheduleRoom room;
  room.szTag = reader.Text("tag").value_or("");
  if (room.szTag.empty())
    reader.Fail("tag", "expected the room's tag");
  room.szName = reader.Text("name").value_or("");
  room.szNote = reader.Text("note").value_or("");
  room.inputs = ReadInputs(reader);
  room.options = ReadOptions(reader);
  room.pinned = ReadSolution(reader);
  room.szReadError = reader.Text("notRead");
  reader.Finish();
  return room;
}

CTSchedule ReadSchedule(const Json& root)
{
  ObjectReader reader(root, "");
  if (reader.Text("format").value_or("") != kScheduleFormatTag)
    reader.Fail("format", std::string("expected \"") + kScheduleFormatTag + "\"");
  const std::optional<double> version = reader.Number("version");
  if (!version || *version != kScheduleFormatVersion)
    reader.Fail("version", "expected " + std::to_string(kScheduleFormatVersion) +
                             " (the file may come from a newer program)");
  CTSchedule schedule;
  schedule.szProjectName = reader.Text("project").value_or("");
  if (const Json* defaults = reader.Find("defaults")) {
    ObjectReader defaultsReader(*defaults, "defaults");
    schedule.defaults = ReadInputs(defaultsReader);
    defaultsReader.Finish();
  }
  const Json* rooms = reader.Find("rooms");
  if (!rooms || !rooms->is_array())
    reader.Fail("rooms", "expected the list of rooms");
  std::set<std::string> tags;
  for (const Json& value : *rooms) {
    CTScheduleRoom room = ReadRoom(value, schedule.rooms.size());
    if (!tags.insert(room.szTag).second)
      throw FieldError("room " + room.szTag + ", field tag: the tag is used by an earlier room");
    schedule.rooms.push_back(std::move(room));
  }
  reader.Finish();
  return schedule;
}

// Line and column (from 1) of a byte offset.
std::string Place(std::string_view bytes, std::size_t nOffset)
{
  nOffset = std::min(nOffset, bytes.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < nOffset; ++i) {
    if (bytes[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
      ++column; // characters, not the continuation bytes of one
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// Where the number a parser message quotes ('...') first occurs, or the end.
std::size_t QuotedTokenOffset(std::string_view bytes, std::string_view szWhat)
{
  const std::size_t open = szWhat.find('\'');
  const std::size_t close = open == std::string_view::npos ? open : szWhat.find('\'', open + 1);
  if (close == std::string_view::npos || close == open + 1)
    return bytes.size();
  const std::size_t at = bytes.find(szWhat.substr(open + 1, close - open - 1));
  return at == std::string_view::npos ? bytes.size() : at;
}

// The parser's reason without its own prefix ("[json.exception.parse_error.101] parse error at line 1, column 2: ",
// or only "[json.exception.out_of_range.406] ").
std::string ParseReason(const std::string& szWhat)
{
  const std::size_t colon = szWhat.find(": ");
  const std::size_t bracket = szWhat.rfind("] ", 60);
  std::string reason = colon != std::string::npos     ? szWhat.substr(colon + 2)
                       : bracket != std::string::npos ? szWhat.substr(bracket + 2)
                                                      : szWhat;
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
    reason.pop_back();
  return reason;
}

} // namespace

std::string ScheduleText(const CTSchedule& schedule)
{
  Json root = {{"format", kScheduleFormatTag}, {"version", kScheduleFormatVersion},
               {"project", schedule.szProjectName}};
  if (Json defaults = InputsJson(schedule.defaults); !defaults.empty())
    root["defaults"] = defaults;
  Json rooms = Json::array();
  for (const CTScheduleRoom& room : schedule.rooms)
    rooms.push_back(RoomJson(room));
  root["rooms"] = rooms;
  return root.dump(2) + "\n";
}

std::variant<CTSchedule, std::string> ReadScheduleText(std::string_view bytes, const std::string& szFileName)
{
  Json root;
  try {
    root = Json::parse(bytes.begin(), bytes.end());
  } catch (const Json::parse_error& e) {
    // The parser's byte is one past the character it stopped at.
    return szFileName + ":" + Place(bytes, e.byte > 0 ? e.byte - 1 : 0) + ": " + ParseReason(e.what());
  } catch (const Json::out_of_range& e) {
    // A number beyond a double ("1E999"): the parser names the number but not its place.
    return szFileName + ":" + Place(bytes, QuotedTokenOffset(bytes, e.what())) + ": " + ParseReason(e.what());
  }
  try {
    return ReadSchedule(root);
  } catch (const FieldError& e) {
    return szFileName + ": " + e.what();
  }
}

std::variant<CTSchedule, std::string> LoadScheduleFile(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return file.string() + ": cannot be opened";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return ReadScheduleText(bytes.str(), file.string());
}

std::optional<std::string> SaveScheduleFile(const std::filesystem::path& file, const CTSchedule& schedule)
{
  std::string error;
  if (!platform::WriteFileAtomically(file, ScheduleText(schedule), error))
    return file.string() + ": " + error;
  return std::nullopt;
}

} // namespace aw::schedule
