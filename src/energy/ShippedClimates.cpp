#include "energy/ShippedClimates.h"

#include "energy/ClimateFiles.h"
#include "platform/CaseFolding.h"
#include "platform/Resources.h"

#include <algorithm>
#include <filesystem>

namespace aw::energy {

namespace {

constexpr std::string_view kResourcePrefix = "climate_";

} // namespace

std::vector<std::string> ShippedClimateNames()
{
  std::vector<std::string> names;
  for (const std::string& resource : platform::Resources::Names()) {
    const std::string folded = platform::FoldCase(resource);
    if (folded.starts_with(kResourcePrefix))
      names.push_back(folded.substr(kResourcePrefix.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

CTClimate LoadClimate(const std::string& szNameOrFile, const TAir& Air)
{
  const std::string resource = std::string(kResourcePrefix) + szNameOrFile;
  if (const std::optional<platform::ResourceBytes> bytes = platform::Resources::Find(resource)) {
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return ReadBinTable(text, szNameOrFile, Air);
  }
  if (!std::filesystem::exists(szNameOrFile)) {
    std::string known;
    for (const std::string& name : ShippedClimateNames())
      known += (known.empty() ? "" : ", ") + name;
    throw CTClimateFileError(szNameOrFile + ": no such file and no shipped climate (shipped: " + known + ")");
  }
  return ReadClimateFile(szNameOrFile, Air);
}

} // namespace aw::energy
