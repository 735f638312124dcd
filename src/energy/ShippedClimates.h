#pragma once
// The demonstration climates the program carries (bin tables made from
// monthly normals, approximations for first use), and the one way the
// fronts name a climate: a shipped climate's name or a file.

#include "air/Air.h"
#include "energy/Climate.h"

#include <string>
#include <vector>

namespace aw::energy {

// The shipped climates' names ("germany"), sorted; the first is the default.
std::vector<std::string> ShippedClimateNames();

// A shipped climate by name (without regard to case), else a climate file
// (.epw or bin table); humidities of a bin table are read at Air's pressure.
// Throws CTClimateFileError for an unknown name or a damaged file.
CTClimate LoadClimate(const std::string& szNameOrFile, const TAir& Air);

} // namespace aw::energy
