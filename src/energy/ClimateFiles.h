#pragma once
// The climate files the program reads: weather files (.epw: 8 header lines,
// then one record per hour, 8760 or 8784 of them) and bin tables (CSV:
// dry bulb, hours and the humidity as relative humidity, wet bulb or
// humidity ratio). A damaged file is refused with one line that names the
// file, the line and the field.

#include "air/Air.h"
#include "energy/Climate.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace aw::energy {

// The humidity column of a bin table, named by its header.
enum class TBinHumidity { RelativeHumidity, WetBulb, HumidityRatio };

// The weather file's text; szFile names it in messages. Missing dry bulbs
// and humidities (the format's markers 99.9, 999) are interpolated between
// the nearest hours that have them; a missing pressure is that of the
// site's elevation.
CTClimate ReadEpw(std::string_view text, const std::string& szFile);

// A bin table's text. Lines starting with "#" are comments; "# name:" and
// "# source:" lines give the climate's name and source. The header row names
// the columns: "dry_bulb_C,hours," and one of "rh_pct", "wet_bulb_C",
// "humidity_ratio_gkg". Relative humidity and wet bulb are read at the
// pressure of Air (the site's altitude).
CTClimate ReadBinTable(std::string_view text, const std::string& szFile, const TAir& Air);

// The bin table as text, humidity ratios in g/kg: ReadBinTable gives its bins back.
std::string WriteBinTable(const CTClimate& climate, const std::vector<CTBinHours>& table);

// A file by its extension (.epw, else a bin table); errors name the file.
CTClimate ReadClimateFile(const std::filesystem::path& file, const TAir& Air);

} // namespace aw::energy
