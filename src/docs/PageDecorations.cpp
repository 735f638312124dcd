/*
 * Small helpers for page decorations: splitting a page-number caption at its "$1", telling a
 * picture type from its file extension in any letter case, and placing up to three zones at left,
 * centre and right.
 */
#include "docs/PageDecorations.h"

#include <cctype>

namespace aw::docs {

CTPageNrCaption SplitPageNrCaption(const std::string& szCaption)
{
  const std::size_t at = szCaption.find("$1");
  if (at == std::string::npos) return {szCaption, {}};
  // Only the first "$1" is replaced: "Page $1 of $1" splits into "Page " and " of $1".
  return {szCaption.substr(0, at), szCaption.substr(at + 2)};
}

int CTPictureFile::ImageType(const std::string& szFileName)
{
  const std::size_t dot = szFileName.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : szFileName.substr(dot + 1);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "jpg" || extension == "jpeg") return kJpeg;
  if (extension == "png") return kPng;
  if (extension == "emf") return kEmf;
  return kOther;
}

CTZonePlaces PlaceZones(const std::vector<CTPageZone>& zones)
{
  CTZonePlaces places;
  if (!zones.empty()) places.left = &zones.front();
  if (zones.size() >= 2) places.right = &zones.back();
  if (zones.size() == 3) places.centre = &zones[1];
  return places;
}

} // namespace aw::docs
