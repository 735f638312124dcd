#include "schedule/RoomBook.h"

#include "air/NumberFormat.h"
#include "air/TypedValue.h"
#include "platform/CaseFolding.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace aw::schedule {

namespace {

std::optional<double>* NumberField(CTScheduleRoom& room, std::string_view key)
{
  CTRoomInputs& in = room.inputs;
  static const std::pair<const char*, std::optional<double> CTRoomInputs::*> kInputs[] = {
    {"altitude", &CTRoomInputs::Altitude_m},
    {"airflowPerPerson", &CTRoomInputs::AirflowPerPerson_ls},
    {"persons", &CTRoomInputs::Persons},
    {"areaPerPerson", &CTRoomInputs::AreaPerPerson_m2},
    {"roomSurface", &CTRoomInputs::RoomSurface_m2},
    {"supply", &CTRoomInputs::TotalSupply_ls},
    {"exhaust", &CTRoomInputs::TotalExhaust_ls},
    {"espSupply", &CTRoomInputs::EspSupply_Pa},
    {"espExhaust", &CTRoomInputs::EspExhaust_Pa},
    {"supplyTemp", &CTRoomInputs::SupplyTemp_C},
    {"supplyHeater", &CTRoomInputs::SupplyHeater_kW},
  };
  for (const auto& [name, field] : kInputs)
    if (key == name)
      return &(in.*field);
  static const std::pair<const char*, std::optional<double> CTRoomConditions::*> kConditions[] = {
    {"RoomDBT", &CTRoomConditions::RoomDBT_C},         {"RoomRH", &CTRoomConditions::RoomRH_pct},
    {"AmbientDBT", &CTRoomConditions::AmbientDBT_C},   {"AmbientRH", &CTRoomConditions::AmbientRH_pct},
    {"Discharge", &CTRoomConditions::Discharge_C},     {"InletHeater", &CTRoomConditions::InletHeater_kW},
  };
  for (const auto& [mode, conditions] : {std::pair{"cooling", &in.Cooling}, std::pair{"heating", &in.Heating}})
    if (key.starts_with(mode))
      for (const auto& [name, field] : kConditions)
        if (key.substr(std::string_view(mode).size()) == name)
          return &(conditions->*field);
  return nullptr;
}

// A header as a refusal names it: on one line, since a quoted cell may hold
// line breaks and a refusal is one line.
std::string OnOneLine(std::string text)
{
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20)
      c = ' ';
  return text;
}

std::string Trimmed(std::string_view text)
{
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

// Lower case (ASCII and the Latin-1 letters of German and French headers)
// with runs of blanks as one blank.
std::string Folded(std::string_view text)
{
  std::string folded;
  const std::string trimmed = Trimmed(text);
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    const char c = trimmed[i];
    const auto next = i + 1 < trimmed.size() ? static_cast<unsigned char>(trimmed[i + 1]) : 0;
    if (static_cast<unsigned char>(c) == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {
      folded += c; // "À" … "Þ" (but "×") to "à" … "þ"
      folded += static_cast<char>(next + 0x20);
      ++i;
    } else if (c == ' ' || c == '\t' || c == '_') {
      if (!folded.empty() && folded.back() != ' ')
        folded += ' ';
    } else {
      folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  return folded;
}

// A header split into its name and its unit: "Supply [m³/h]", "Zuluft (l/s)", "Surface, m²".
std::pair<std::string, std::string> NameAndUnit(const std::string& header)
{
  for (const auto& [open, close] : {std::pair{'[', ']'}, std::pair{'(', ')'}}) {
    const std::size_t start = header.find(open);
    const std::size_t end = header.rfind(close);
    if (start != std::string::npos && end != std::string::npos && end > start)
      return {Trimmed(header.substr(0, start)), Trimmed(header.substr(start + 1, end - start - 1))};
  }
  const std::size_t comma = header.rfind(',');
  if (comma != std::string::npos)
    return {Trimmed(header.substr(0, comma)), Trimmed(header.substr(comma + 1))};
  return {Trimmed(header), {}};
}

struct MappedColumn
{
  const CTBookColumn* pColumn = nullptr;
  int nUnitIndex = 0; // the unit of bare numbers
  std::string szHeader;
};

const CTBookColumn* ColumnNamed(const std::string& name)
{
  const std::string folded = Folded(name);
  for (const CTBookColumn& column : BookColumns())
    for (const char* candidate : column.names)
      if (folded == candidate)
        return &column;
  return nullptr;
}

// Reads a cell into the room; the reason when it cannot be read.
class CellReader
{
public:
  CellReader(CTScheduleRoom& room, char& cDecimalMark) : v_room(room), v_decimalMark(cDecimalMark) {}

  std::optional<std::string> Read(const MappedColumn& column, const CTBookCell& cell)
  {
    const std::string key = column.pColumn->szKey;
    const std::string text = Trimmed(cell.szText);
    if (std::optional<double>* field = NumberField(v_room, key))
      return Number(*field, column, cell);
    if (cell.number && !cell.bDate && key != "tag" && key != "room" && key != "note" && key != "unit")
      return "expected a text, not a number";
    const std::string value = cell.number ? NumberText(*cell.number) : text;
    if (value.empty())
      return std::nullopt; // an empty cell leaves the field to the defaults (an empty tag: R and the row)
    if (key == "tag")
      v_room.szTag = value;
    else if (key == "room")
      v_room.szName = value;
    else if (key == "note")
      v_room.szNote = value;
    else if (key == "family")
      return Choice(v_room.inputs.Family, FamilyNames(), value);
    else if (key == "supplyFilter")
      return Choice(v_room.inputs.SupplyFilter, FilterNames(), value);
    else if (key == "exhaustFilter")
      return Choice(v_room.inputs.ExhaustFilter, FilterNames(), value);
    else if (key == "plenum")
      return Choice(v_room.inputs.Plenum, PlenumNames(), value);
    else if (key == "upsideDown")
      return Flag(value);
    else if (key == "maxSpeed")
      v_room.inputs.MaxSpeed = value;
    else if (key == "unit" || key == "supplySpeed" || key == "exhaustSpeed")
      Pin(key, value);
    else if (key == "options")
      return Options(value);
    return std::nullopt;
  }

private:
  static std::string NumberText(double number)
  {
    std::ostringstream out;
    out << number;
    return out.str();
  }

  std::optional<std::string> Number(std::optional<double>& field, const MappedColumn& column, const CTBookCell& cell)
  {
    const U_RepUnit unit = column.pColumn->unit;
    if (cell.bDate)
      return "expected a number, not a date";
    if (cell.number) {
      field = unit == U_None ? *cell.number : TU_Form::ConvertValue(*cell.number, unit, column.nUnitIndex, 0, true);
      return std::nullopt;
    }
    std::string text = Trimmed(cell.szText);
    if (text.empty())
      return std::nullopt; // an empty cell leaves the field to the defaults
    if (unit == U_None && !text.empty() && text.back() == '%')
      text = Trimmed(text.substr(0, text.size() - 1));
    if (std::optional<double> bare = ParseNumber(text)) {
      NoteDecimalMark(text);
      field = unit == U_None ? *bare : TU_Form::ConvertValue(*bare, unit, column.nUnitIndex, 0, true);
      return std::nullopt;
    }
    if (unit != U_None) {
      const CTTypedValue typed = ParseTypedValue(text, unit);
      if (typed.fault == TypedValueFault::None) {
        NoteDecimalMark(text);
        field = TU_Form::ConvertValue(typed.number, unit, typed.nUnitIndex, 0, true);
        return std::nullopt;
      }
      if (typed.fault == TypedValueFault::UnknownUnit)
        return "\"" + text + "\" has an unknown unit (known: " + KnownUnits(unit) + ")";
    }
    return "expected a number, not \"" + text + "\"";
  }

  void NoteDecimalMark(const std::string& text)
  {
    if (text.find(',') != std::string::npos)
      v_decimalMark = ',';
  }

  static std::optional<std::string> Known(const std::vector<std::string>& names, const std::string& value)
  {
    std::string known;
    for (const std::string& name : names)
      known += (known.empty() ? "" : "|") + name;
    return "expected " + known + ", not \"" + value + "\"";
  }

  static std::optional<std::string> Choice(std::optional<int>& field, const std::vector<std::string>& names,
                                           const std::string& value)
  {
    if (value.empty())
      return std::nullopt;
    field = ChoiceOfName(names, value);
    return field ? std::nullopt : Known(names, value);
  }

  std::optional<std::string> Flag(const std::string& value)
  {
    static const std::vector<std::string> kYes = {"yes", "ja", "oui", "x", "1", "true"};
    static const std::vector<std::string> kNo = {"no", "nein", "non", "0", "false"};
    if (value.empty())
      return std::nullopt;
    if (ChoiceOfName(kYes, value))
      v_room.inputs.UpsideDown = true;
    else if (ChoiceOfName(kNo, value))
      v_room.inputs.UpsideDown = false;
    else
      return "expected yes or no, not \"" + value + "\"";
    return std::nullopt;
  }

  void Pin(const std::string& key, const std::string& value)
  {
    if (value.empty())
      return;
    if (!v_room.pinned)
      v_room.pinned.emplace();
    (key == "unit" ? v_room.pinned->szUnit : key == "supplySpeed" ? v_room.pinned->szSupplySpeed
                                                                  : v_room.pinned->szExhaustSpeed) = value;
  }

  // "HTR-2; FLT-7 × 2": names separated by ";", each with an optional quantity after "×", "x" or "*".
  std::optional<std::string> Options(const std::string& value)
  {
    std::stringstream list(value);
    std::string item;
    while (std::getline(list, item, ';')) {
      item = Trimmed(item);
      if (item.empty())
        continue;
      CTRoomOption option{item, 1};
      for (const char* times : {"×", " x", "*"}) {
        const std::size_t at = item.rfind(times);
        if (at == std::string::npos || at == 0)
          continue;
        const std::optional<double> quantity = ParseNumber(Trimmed(item.substr(at + std::string_view(times).size())));
        if (!quantity)
          continue;
        if (*quantity < 1 || *quantity != static_cast<int>(*quantity))
          return "expected a whole quantity of at least 1 in \"" + item + "\"";
        option = {Trimmed(item.substr(0, at)), static_cast<int>(*quantity)};
        break;
      }
      v_room.options.push_back(std::move(option));
    }
    return std::nullopt;
  }

  CTScheduleRoom& v_room;
  char& v_decimalMark;
};

bool Empty(const CTBookRow& row)
{
  return std::all_of(row.cells.begin(), row.cells.end(),
                     [](const CTBookCell& c) { return !c.number && Trimmed(c.szText).empty(); });
}

} // namespace

const std::vector<CTBookColumn>& BookColumns()
{
  static const std::vector<CTBookColumn> columns = {
    {"tag", {"tag", "kennung", "raumnummer", "repère", "repere"}, U_None, "Unique tag of the room; empty: R and the row number"},
    {"room", {"room", "name", "raum", "raumname", "local", "nom"}, U_None, "Name of the room"},
    {"note", {"note", "bemerkung", "remarque"}, U_None, "Free text"},
    {"family", {"family", "baureihe", "famille"}, U_None, "brisa, dorsa or pelmar-mf"},
    {"altitude", {"altitude", "höhe", "hoehe"}, U_Length, "Site altitude"},
    {"airflowPerPerson", {"airflow per person", "luft pro person", "débit par personne"}, U_Airflow, "Fresh air per person"},
    {"persons", {"persons", "personen", "personnes"}, U_None, "Number of persons: the requirement by persons"},
    {"areaPerPerson", {"area per person", "fläche pro person", "surface par personne"}, U_Surface, "Floor area per person"},
    {"roomSurface", {"room surface", "surface", "raumfläche", "fläche", "surface du local"}, U_Surface, "Floor area of the room"},
    {"supply", {"supply", "total supply", "zuluft", "soufflage", "air soufflé"}, U_Airflow, "Total supply airflow, entered directly"},
    {"exhaust", {"exhaust", "total exhaust", "abluft", "extraction", "air extrait"}, U_Airflow, "Total exhaust airflow, entered directly"},
    {"espSupply", {"esp supply", "supply esp", "pressung zuluft", "pression soufflage"}, U_Pressure, "External static pressure of the supply duct"},
    {"espExhaust", {"esp exhaust", "exhaust esp", "pressung abluft", "pression extraction"}, U_Pressure, "External static pressure of the exhaust duct"},
    {"supplyFilter", {"supply filter", "filter zuluft", "filtre soufflage"}, U_None, "none, F6, F7 or F8"},
    {"exhaustFilter", {"exhaust filter", "filter abluft", "filtre extraction"}, U_None, "none, F6, F7 or F8"},
    {"plenum", {"plenum", "plénum"}, U_None, "none, oa-ea or all"},
    {"upsideDown", {"upside down", "über kopf", "à l'envers"}, U_None, "yes or no"},
    {"maxSpeed", {"max speed", "höchste stufe", "vitesse maximale"}, U_None, "Highest speed type allowed"},
    {"coolingRoomDBT", {"cooling room temperature", "kühlen raumtemperatur", "refroidissement température intérieure"}, U_Temperature, "Room air in cooling"},
    {"coolingRoomRH", {"cooling room rh", "kühlen raumfeuchte", "refroidissement humidité intérieure"}, U_None, "Relative humidity of the room air in cooling, %"},
    {"coolingAmbientDBT", {"cooling ambient temperature", "kühlen außentemperatur", "refroidissement température extérieure"}, U_Temperature, "Ambient air in cooling"},
    {"coolingAmbientRH", {"cooling ambient rh", "kühlen außenfeuchte", "refroidissement humidité extérieure"}, U_None, "Relative humidity of the ambient air in cooling, %"},
    {"heatingRoomDBT", {"heating room temperature", "heizen raumtemperatur", "chauffage température intérieure"}, U_Temperature, "Room air in heating"},
    {"heatingRoomRH", {"heating room rh", "heizen raumfeuchte", "chauffage humidité intérieure"}, U_None, "Relative humidity of the room air in heating, %"},
    {"heatingAmbientDBT", {"heating ambient temperature", "heizen außentemperatur", "chauffage température extérieure"}, U_Temperature, "Ambient air in heating"},
    {"heatingAmbientRH", {"heating ambient rh", "heizen außenfeuchte", "chauffage humidité extérieure"}, U_None, "Relative humidity of the ambient air in heating, %"},
    {"coolingDischarge", {"cooling discharge", "kühlen ausblastemperatur", "refroidissement température de sortie"}, U_Temperature, "Pelmar-MF discharge in cooling"},
    {"heatingDischarge", {"heating discharge", "heizen ausblastemperatur", "chauffage température de sortie"}, U_Temperature, "Pelmar-MF discharge in heating"},
    {"supplyTemp", {"supply temperature", "zulufttemperatur", "température de soufflage"}, U_Temperature, "Brisa: minimum supply temperature in heating"},
    {"coolingInletHeater", {"cooling inlet heater", "kühlen vorheizregister", "refroidissement batterie d'entrée"}, U_Power, "User inlet heater in cooling"},
    {"heatingInletHeater", {"heating inlet heater", "heizen vorheizregister", "chauffage batterie d'entrée"}, U_Power, "User inlet heater in heating"},
    {"supplyHeater", {"supply heater", "nachheizregister", "batterie de soufflage"}, U_Power, "Brisa: user supply heater in heating"},
    {"unit", {"unit", "gerät", "appareil"}, U_None, "Pins the solution: the unit's name (empty: the first offered)"},
    {"supplySpeed", {"supply speed", "stufe zuluft", "vitesse soufflage"}, U_None, "Pinned supply speed type"},
    {"exhaustSpeed", {"exhaust speed", "stufe abluft", "vitesse extraction"}, U_None, "Pinned exhaust speed type"},
    {"options", {"options", "optionen"}, U_None, "Used options by name, separated by ';', each with an optional × quantity"},
  };
  return columns;
}

std::string ColumnCaption(const CTBookColumn& column)
{
  std::string caption = column.names.front();
  caption[0] = static_cast<char>(caption[0] - 'a' + 'A');
  if (column.unit != U_None)
    caption += " [" + TU_Form::GetSpecificString(column.unit, 0) + "]";
  return caption;
}

std::variant<CTRoomBook, std::string> RoomsOfRows(const std::vector<CTBookRow>& rows, CTBookFacts facts,
                                                  const std::string& szFileName)
{
  auto header = std::find_if(rows.begin(), rows.end(), [](const CTBookRow& row) { return !Empty(row); });
  if (header == rows.end())
    return szFileName + ": no header row naming the columns";
  CTRoomBook book;
  std::vector<MappedColumn> columns;
  std::map<std::string, int> used; // column key: position
  for (const CTBookCell& cell : header->cells) {
    MappedColumn mapped;
    mapped.szHeader = Trimmed(cell.szText);
    const auto [name, unit] = NameAndUnit(mapped.szHeader);
    mapped.pColumn = ColumnNamed(name);
    if (!mapped.pColumn && !mapped.szHeader.empty())
      book.unknownColumns.push_back(mapped.szHeader);
    if (mapped.pColumn)
      book.knownColumns.emplace_back(mapped.szHeader, ColumnCaption(*mapped.pColumn));
    if (mapped.pColumn && !unit.empty() && mapped.pColumn->unit != U_None) {
      const CTTypedValue typed = ParseTypedValue("1" + unit, mapped.pColumn->unit);
      if (typed.fault != TypedValueFault::None)
        return szFileName + ": row " + std::to_string(header->nRow) + ", column \"" + OnOneLine(mapped.szHeader) +
               "\": unknown unit (known: " + KnownUnits(mapped.pColumn->unit) + ")";
      mapped.nUnitIndex = typed.nUnitIndex;
    }
    if (mapped.pColumn && !used.emplace(mapped.pColumn->szKey, static_cast<int>(columns.size())).second)
      return szFileName + ": row " + std::to_string(header->nRow) + ", column \"" + OnOneLine(mapped.szHeader) +
             "\": a second column for " + ColumnCaption(*mapped.pColumn);
    columns.push_back(std::move(mapped));
  }
  if (!used.contains("supply") && !used.contains("persons") && !used.contains("roomSurface"))
    return szFileName + ": no column gives the airflow (Supply, Persons or Room surface)";

  std::map<std::string, int> tags; // tag: row
  for (auto row = std::next(header); row != rows.end(); ++row) {
    if (Empty(*row))
      continue;
    CTScheduleRoom room;
    CellReader reader(room, facts.cDecimalMark);
    for (std::size_t i = 0; i < row->cells.size() && !room.szReadError; ++i) {
      if (i >= columns.size() || !columns[i].pColumn)
        continue;
      if (const auto fault = reader.Read(columns[i], row->cells[i]))
        room.szReadError = szFileName + ": row " + std::to_string(row->nRow) + ", column \"" + columns[i].szHeader +
                           "\": " + *fault;
    }
    if (room.szTag.empty())
      room.szTag = "R" + std::to_string(row->nRow);
    if (const auto [it, fresh] = tags.emplace(room.szTag, row->nRow); !fresh) {
      // The room stays listed under a tag of its own, so that it hides no other.
      if (!room.szReadError)
        room.szReadError = szFileName + ": row " + std::to_string(row->nRow) + ", column \"" +
                           columns[static_cast<std::size_t>(used["tag"])].szHeader + "\": the tag \"" + room.szTag +
                           "\" is used by row " + std::to_string(it->second);
      room.szTag += " (row " + std::to_string(row->nRow) + ")";
    }
    book.schedule.rooms.push_back(std::move(room));
  }
  book.facts = facts;
  return book;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad())
    return std::nullopt;
  return bytes.str();
}

std::variant<CTRoomBook, std::string> ReadCsvRoomBook(std::string_view bytes, const std::string& szFileName)
{
  CTBookFacts facts;
  const std::vector<CTBookRow> rows = CsvRows(bytes, facts);
  return RoomsOfRows(rows, facts, szFileName);
}

std::variant<CTRoomBook, std::string> LoadRoomBook(const std::filesystem::path& file)
{
  const std::optional<std::string> bytes = ReadFileBytes(file);
  if (!bytes)
    return file.string() + ": cannot be opened";
  if (platform::FoldCase(file.extension().string()) == ".xlsx")
    return ReadXlsxRoomBook(*bytes, file.string());
  return ReadCsvRoomBook(*bytes, file.string());
}

} // namespace aw::schedule
