/*
 * Converts a unit-selection project record between its byte form and CTBrisaProjectData, and loads
 * or saves it as a file. Decoding reads a six-byte tag to pick a layout: "AWR002" and "AWR001"
 * share one tagged field order and differ only in which option numbers are matched, while anything
 * else is read as a fixed-size legacy record. Each decoder fills a fresh record through
 * FieldReader and maps saved options onto catalogue keys from CatalogueOptions. Plausible must
 * accept the result before the caller's data is replaced. Encoding always writes the "AWR002"
 * layout, so a loaded legacy file is saved back in the current form.
 */
#include "engine/BrisaProjectIO.h"

#include "catalogue/CatalogueText.h"
#include "catalogue/ClDevice.h"
#include "db/DbObject.h"
#include "foundation/StreamIO.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedRead.h"

#include <cmath>

namespace aw {

namespace {

constexpr std::string_view kTagCurrent = "AWR002";
constexpr std::string_view kTagOldOptions = "AWR001";
constexpr std::size_t kTagSize = 6;

// Reads fixed fields and remembers whether every one of them was there.
class FieldReader
{
public:
  // Failures are sticky: after the first failed read Ok stays false, but later reads still run and
  // return their zero-initialised defaults.
  explicit FieldReader(std::string_view bytes) : v_stream(bytes), v_io(v_stream) {}
  std::int32_t Int()
  {
    std::int32_t value = 0;
    // The read sits left of && so it is still performed after an earlier failure; reversing the
    // operands would short-circuit it.
    v_ok = v_io.GetInteger(value) && v_ok;
    return value;
  }
  double Double()
  {
    double value = 0;
    v_ok = v_io.GetExtended(value) && v_ok;
    return value;
  }
  std::uint8_t Byte()
  {
    std::uint8_t value = 0;
    v_ok = v_io.GetByteArray(&value, 1) && v_ok;
    return value;
  }
  // Reads and discards nCount single bytes, and a short input still clears the ok flag.
  void Skip(std::size_t nCount)
  {
    for (std::size_t i = 0; i < nCount; ++i)
      Byte();
  }
  bool Ok() const { return v_ok; }

private:
  CTMemoryStream v_stream;
  CTLLByteIO v_io;
  bool v_ok = true;
};

// Reads eight doubles in the same order WriteMode writes them, so the two lists must change
// together.
void ReadMode(FieldReader& in, CTBrisaProjectModeData& m)
{
  for (double* field : {&m.v_indoorDBT, &m.v_indoorRH, &m.v_ambientDBT, &m.v_ambientRH, &m.v_discharge,
                        &m.v_userInletHeater, &m.v_userSupplyHeater, &m.v_userSupplyTemp})
    *field = in.Double();
}

// The seven doubles both layouts store in the same order; the ESP fields that follow differ
// between layouts and are read by each decoder.
void ReadSevenDoubles(FieldReader& in, CTBrisaProjectDataIntfV0& v)
{
  for (double* field : {&v.v_altitude, &v.v_airflowPerPerson, &v.v_roomSurface, &v.v_areaPerPerson,
                        &v.v_nrOfPersons, &v.v_totalSupply, &v.v_totalExhaust})
    *field = in.Double();
}

// Gathers all 25 doubles of the record (nine top-level plus eight per mode) so Plausible can test
// each one for finiteness.
std::vector<const double*> AllDoubles(const CTBrisaProjectDataIntfV0& v)
{
  std::vector<const double*> fields = {&v.v_altitude,      &v.v_airflowPerPerson, &v.v_roomSurface,
                                       &v.v_areaPerPerson, &v.v_nrOfPersons,      &v.v_totalSupply,
                                       &v.v_totalExhaust,  &v.v_designSupplyESP,  &v.v_designExhaustESP};
  for (const CTBrisaProjectModeData* m : {&v.v_coolingData, &v.v_heatingData})
    for (const double* field : {&m->v_indoorDBT, &m->v_indoorRH, &m->v_ambientDBT, &m->v_ambientRH,
                                &m->v_discharge, &m->v_userInletHeater, &m->v_userSupplyHeater, &m->v_userSupplyTemp})
      fields.push_back(field);
  return fields;
}

// Every value the selection would take from the record lies where it can be used.
bool Plausible(const CTBrisaProjectData& d)
{
  const CTBrisaProjectDataIntfV0& v = d.v_intfV0;
  for (const double* field : AllDoubles(v))
    if (!std::isfinite(*field))
      return false;
  // A negative requirement is accepted only when it equals the kProjectNoValue sentinel; altitude
  // is not in this list, so it may be negative.
  for (double requirement : {v.v_airflowPerPerson, v.v_roomSurface, v.v_areaPerPerson, v.v_nrOfPersons,
                             v.v_totalSupply, v.v_totalExhaust})
    if (requirement < 0 && requirement != kProjectNoValue)
      return false;
  // Filter classes must lie in 0..3 and the plenum choice in 0..2, both inclusive.
  const auto inRange = [](std::int32_t value, int high) { return value >= 0 && value <= high; };
  return inRange(v.v_highEffFilterSupply, 3) && inRange(v.v_highEffFilterExhaust, 3) &&
         inRange(d.v_intfV1.v_plenumSelected, 2);
}

// Linear search that returns the first matching key, or null when the option is not in the
// catalogue. The pointer refers into options and is valid only while that vector lives.
const CTProjectOptionKey* FindOption(const std::vector<CTProjectOptionKey>& options, std::int32_t nClsID,
                                     std::int32_t nObjID, bool bOldNumbers)
{
  for (const CTProjectOptionKey& key : options)
    if ((bOldNumbers ? key.nOldClsID : key.nClsID) == nClsID && (bOldNumbers ? key.nOldObjID : key.nObjID) == nObjID)
      return &key;
  return nullptr;
}

bool DecodeTagged(std::string_view bytes, bool bOldNumbers, const std::vector<CTProjectOptionKey>& options,
                  CTBrisaProjectData& d)
{
  // Inputs shorter than kHeaderSize are rejected before any field is read; the reader then starts
  // just after the tag.
  if (bytes.size() < CTBrisaProjectIO::kHeaderSize)
    return false;
  FieldReader in(bytes.substr(kTagSize));
  CTBrisaProjectDataIntfV0& v = d.v_intfV0;
  for (std::int32_t* field : {&v.v_brisaClsID, &v.v_brisaObjID, &v.v_family, &v.v_supplySpeedId, &v.v_exhaustSpeedId})
    *field = in.Int();
  ReadSevenDoubles(in, v);
  v.v_designSupplyESP = in.Double();
  v.v_designExhaustESP = in.Double();
  v.v_highEffFilterSupply = in.Int();
  v.v_highEffFilterExhaust = in.Int();
  ReadMode(in, v.v_coolingData);
  ReadMode(in, v.v_heatingData);
  d.v_intfV1.v_plenumSelected = in.Int();
  const std::uint8_t upsideDown = in.Byte();
  // Neither upsideDown nor count is checked until all header fields have been read, because the Ok
  // test below covers every one of them at once.
  const std::int32_t count = in.Int();
  // The count is checked against the bytes there before anything is sized from it.
  const std::size_t left = bytes.size() - CTBrisaProjectIO::kHeaderSize;
  if (!in.Ok() || upsideDown > 1 || count < 0 || static_cast<std::size_t>(count) > left / CTBrisaProjectIO::kOptionSize)
    return false;
  // Only 0 and 1 get this far, because other bytes are rejected above.
  d.v_intfV1.v_upsideDown = upsideDown == 1;
  // Options missing from the catalogue are dropped, but their three integers are still consumed,
  // so later entries stay aligned. Kept entries are stored under current numbers whichever
  // numbering the file used.
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t clsID = in.Int(), objID = in.Int(), quantity = in.Int();
    if (const CTProjectOptionKey* key = FindOption(options, clsID, objID, bOldNumbers))
      d.v_options.push_back({key->nClsID, key->nObjID, quantity});
  }
  // False if the option list was cut short; bytes after the last option are never inspected.
  return in.Ok();
}

bool DecodeLegacy(std::string_view bytes, const std::vector<CTProjectOptionKey>& options, CTBrisaProjectData& d)
{
  if (bytes.size() < CTBrisaProjectIO::kLegacySize)
    return false;
  // Only the first kLegacySize bytes are read, and anything after them is ignored.
  FieldReader in(bytes.substr(0, CTBrisaProjectIO::kLegacySize));
  CTBrisaProjectDataIntfV0& v = d.v_intfV0;
  // Legacy records store no unit class, so a fixed one is assumed.
  v.v_brisaClsID = CTBrisaProjectIO::kLegacyUnitClsID;
  for (std::int32_t* field : {&v.v_brisaObjID, &v.v_family, &v.v_supplySpeedId, &v.v_exhaustSpeedId})
    *field = in.Int();
  ReadSevenDoubles(in, v);
  // The supply ESP carries the filter class in its ten-thousands.
  const double espAndFilter = in.Double();
  // Eight bytes between the ESP and the mode data are not used.
  in.Skip(8);
  ReadMode(in, v.v_coolingData);
  ReadMode(in, v.v_heatingData);
  // The ten option slots are always read in full, even when the list ends early.
  std::int32_t optionIDs[10] = {};
  for (std::int32_t& id : optionIDs)
    id = in.Int();
  // The range check comes before the conversion to an integer.
  constexpr double kAboveF8 = 4 * 10000 - 0.5;
  if (!in.Ok() || !std::isfinite(espAndFilter) || espAndFilter >= kAboveF8)
    return false;
  int filterClass = 0;
  // Example: 20150 rounds to 20150, giving class 2 and an ESP of 150. A value of 10000 or less
  // keeps class 0 and is used whole as the ESP.
  if (espAndFilter > 10000)
    filterClass = static_cast<int>(catalogue::RoundHalfEven(espAndFilter)) / 10000;
  // Legacy records hold one ESP, so supply and exhaust get the same value and only the supply side
  // gets a filter class.
  v.v_designSupplyESP = v.v_designExhaustESP = espAndFilter - 10000.0 * filterClass;
  v.v_highEffFilterSupply = filterClass;
  v.v_highEffFilterExhaust = 0;
  // A zero ID ends the list. Each option found is matched by its old numbers under the fixed
  // legacy option class, with a quantity of 1.
  for (std::int32_t id : optionIDs) {
    if (id == 0)
      break;
    if (const CTProjectOptionKey* key = FindOption(options, CTBrisaProjectIO::kLegacyOptionClsID, id, true))
      d.v_options.push_back({key->nClsID, key->nObjID, 1});
  }
  return true;
}

// Write-side counterpart of FieldReader; it keeps no failure flag.
class FieldWriter
{
public:
  FieldWriter() : v_io(v_stream) {}
  void Int(std::int32_t value) { v_io.PutInteger(value); }
  void Double(double value) { v_io.PutExtended(value); }
  void Byte(std::uint8_t value) { v_io.PutAByte(value); }
  std::string Bytes() const { return v_stream.Text(); }

private:
  CTMemoryStream v_stream;
  CTLLByteIO v_io;
};

void WriteMode(FieldWriter& out, const CTBrisaProjectModeData& m)
{
  for (double field : {m.v_indoorDBT, m.v_indoorRH, m.v_ambientDBT, m.v_ambientRH, m.v_discharge, m.v_userInletHeater,
                       m.v_userSupplyHeater, m.v_userSupplyTemp})
    out.Double(field);
}

} // namespace

// The two tag strings repeat kTagCurrent and kTagOldOptions and must match them.
const char* ProjectLayoutName(TProjectLayout layout)
{
  switch (layout) {
  case TProjectLayout::Current: return "AWR002";
  case TProjectLayout::OldOptionNumbers: return "AWR001";
  default: return "legacy";
  }
}

// Each key pairs a catalogue option's current table index and ID with its old class and object
// IDs, so both numberings can be matched.
std::vector<CTProjectOptionKey> CTBrisaProjectIO::CatalogueOptions(CTBaseFactory* pFactory)
{
  std::vector<CTProjectOptionKey> keys;
  for (const Cls_TesselDeviceOption* option : AllRecordsOf<Cls_TesselDeviceOption>(false, pFactory))
    keys.push_back({option->TableIndex(), option->GetID(), option->GetOldClsID(), option->GetOldObjID()});
  return keys;
}

bool CTBrisaProjectIO::DecodeProjectData(std::string_view bytes, const std::vector<CTProjectOptionKey>& options,
                                         CTBrisaProjectData& sData, TProjectLayout* pLayout)
{
  // Input shorter than six bytes yields a shorter tag that matches neither constant, so it falls
  // to the legacy path and its size check.
  const std::string_view tag = bytes.substr(0, kTagSize);
  const TProjectLayout layout = tag == kTagCurrent      ? TProjectLayout::Current
                                : tag == kTagOldOptions ? TProjectLayout::OldOptionNumbers
                                                        : TProjectLayout::Legacy;
  // Decoding goes into a local, so sData and *pLayout are left untouched when decoding or the
  // plausibility check fails.
  CTBrisaProjectData decoded;
  const bool ok = layout == TProjectLayout::Legacy
                    ? DecodeLegacy(bytes, options, decoded)
                    : DecodeTagged(bytes, layout == TProjectLayout::OldOptionNumbers, options, decoded);
  if (!ok || !Plausible(decoded))
    return false;
  sData = std::move(decoded);
  if (pLayout)
    *pLayout = layout;
  return true;
}

// Field order must match DecodeTagged exactly. The nine doubles written here are read back as
// seven shared doubles followed by the two ESPs.
std::string CTBrisaProjectIO::EncodeProjectData(const CTBrisaProjectData& sData)
{
  FieldWriter out;
  for (char c : kTagCurrent)
    out.Byte(static_cast<std::uint8_t>(c));
  const CTBrisaProjectDataIntfV0& v = sData.v_intfV0;
  for (std::int32_t field : {v.v_brisaClsID, v.v_brisaObjID, v.v_family, v.v_supplySpeedId, v.v_exhaustSpeedId})
    out.Int(field);
  for (double field : {v.v_altitude, v.v_airflowPerPerson, v.v_roomSurface, v.v_areaPerPerson, v.v_nrOfPersons,
                       v.v_totalSupply, v.v_totalExhaust, v.v_designSupplyESP, v.v_designExhaustESP})
    out.Double(field);
  out.Int(v.v_highEffFilterSupply);
  out.Int(v.v_highEffFilterExhaust);
  WriteMode(out, v.v_coolingData);
  WriteMode(out, v.v_heatingData);
  out.Int(sData.v_intfV1.v_plenumSelected);
  out.Byte(sData.v_intfV1.v_upsideDown ? 1 : 0);
  // Options are written with their current numbers, so the file reads back correctly under the
  // "AWR002" tag.
  out.Int(static_cast<std::int32_t>(sData.v_options.size()));
  for (const CTBrisaProjectSelOption& option : sData.v_options) {
    out.Int(option.v_optionClsID);
    out.Int(option.v_optionObjID);
    out.Int(option.v_nbSelected);
  }
  return out.Bytes();
}

// Returns nullopt on success. An open failure carries the file name and reason, while a decode
// failure carries no parameter, and sData changes only when decoding succeeds.
std::optional<CTProjectFileMessage> CTBrisaProjectIO::LoadProjectFile(const std::string& szFileName,
                                                                      const std::vector<CTProjectOptionKey>& options,
                                                                      CTBrisaProjectData& sData,
                                                                      TProjectLayout* pLayout)
{
  std::string szWhy;
  const std::optional<std::string> bytes = platform::ReadBoundedFile(szFileName, platform::kProjectFile, szWhy);
  if (!bytes)
    return CTProjectFileMessage{kMsgUnableToOpenFile, szFileName + " (" + szWhy + ")"};
  if (!DecodeProjectData(*bytes, options, sData, pLayout))
    return CTProjectFileMessage{kMsgCannotReadProject, {}};
  return std::nullopt;
}

// Returns nullopt on success, or a create-file message with the file name and the reason from the
// writer.
std::optional<CTProjectFileMessage> CTBrisaProjectIO::SaveProjectFile(const std::string& szFileName,
                                                                      const CTBrisaProjectData& sData)
{
  std::string error;
  if (!platform::WriteFileAtomically(szFileName, EncodeProjectData(sData), error))
    return CTProjectFileMessage{kMsgUnableToCreateFile, szFileName + " (" + error + ")"};
  return std::nullopt;
}

// The option key list is rebuilt from the catalogue on every call. Any failure is shown to the
// user, and the result is true only on success.
bool CTBrisaProjectIO::ReadProjectData(const CTFormResource* pErrParent, const std::string& szFileName,
                                       CTBrisaProjectData& sData, CTBaseFactory* pFactory)
{
  const std::optional<CTProjectFileMessage> failure =
    LoadProjectFile(szFileName, CatalogueOptions(pFactory), sData);
  if (failure)
    CTDbObject::ShowDbMessage(pErrParent, failure->nMsgNo, failure->szParam);
  return !failure;
}

// Shows any save failure to the user and returns true only when the file was written.
bool CTBrisaProjectIO::WriteProjectData(const CTFormResource* pErrParent, const std::string& szFileName,
                                        const CTBrisaProjectData& sData)
{
  const std::optional<CTProjectFileMessage> failure = SaveProjectFile(szFileName, sData);
  if (failure)
    CTDbObject::ShowDbMessage(pErrParent, failure->nMsgNo, failure->szParam);
  return !failure;
}

} // namespace aw
