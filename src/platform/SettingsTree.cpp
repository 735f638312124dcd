#include "platform/SettingsTree.h"

#include "platform/CaseFolding.h"

#include <algorithm>

namespace aw::platform {

std::vector<std::string_view> SplitKeyPath(std::string_view szPath)
{
  std::vector<std::string_view> segments;
  while (!szPath.empty()) {
    std::size_t cut = szPath.find('\\');
    std::string_view segment = szPath.substr(0, cut);
    if (!segment.empty())
      segments.push_back(segment);
    if (cut == std::string_view::npos)
      break;
    szPath.remove_prefix(cut + 1);
  }
  return segments;
}

namespace {

template <class Items>
auto* FindNamed(Items& items, const std::unordered_map<std::string, std::size_t>& positions, std::string_view szName)
{
  const auto it = positions.find(FoldCase(szName));
  return it == positions.end() ? nullptr : &items[it->second];
}

// After an erase the positions behind it have moved.
template <class Items>
void Reindex(const Items& items, std::unordered_map<std::string, std::size_t>& positions)
{
  positions.clear();
  for (std::size_t i = 0; i < items.size(); ++i)
    positions.emplace(FoldCase(items[i].Name()), i);
}

} // namespace

const SettingsValue* SettingsKey::FindValue(std::string_view szName) const
{
  return FindNamed(v_values, v_valuePositions, szName);
}

void SettingsKey::SetValue(std::string_view szName, SettingsData data)
{
  if (SettingsValue* existing = FindNamed(v_values, v_valuePositions, szName)) {
    existing->data = std::move(data);
    return;
  }
  v_valuePositions.emplace(FoldCase(szName), v_values.size());
  v_values.push_back({std::string(szName), std::move(data)});
}

bool SettingsKey::RemoveValue(std::string_view szName)
{
  const SettingsValue* value = FindNamed(v_values, v_valuePositions, szName);
  if (!value)
    return false;
  v_values.erase(v_values.begin() + (value - v_values.data()));
  Reindex(v_values, v_valuePositions);
  return true;
}

const SettingsKey* SettingsKey::FindSubKey(std::string_view szName) const
{
  return FindNamed(v_subKeys, v_subKeyPositions, szName);
}

SettingsKey* SettingsKey::FindSubKey(std::string_view szName)
{
  return FindNamed(v_subKeys, v_subKeyPositions, szName);
}

SettingsKey& SettingsKey::EnsureSubKey(std::string_view szName)
{
  if (SettingsKey* existing = FindSubKey(szName))
    return *existing;
  v_subKeyPositions.emplace(FoldCase(szName), v_subKeys.size());
  return v_subKeys.emplace_back(std::string(szName));
}

const SettingsKey* SettingsKey::Find(std::string_view szPath) const
{
  const SettingsKey* key = this;
  for (std::string_view segment : SplitKeyPath(szPath)) {
    key = key->FindSubKey(segment);
    if (!key)
      return nullptr;
  }
  return key;
}

SettingsKey& SettingsKey::Ensure(std::string_view szPath)
{
  SettingsKey* key = this;
  for (std::string_view segment : SplitKeyPath(szPath))
    key = &key->EnsureSubKey(segment);
  return *key;
}

bool SettingsKey::Remove(std::string_view szPath)
{
  std::vector<std::string_view> segments = SplitKeyPath(szPath);
  if (segments.empty())
    return false;
  SettingsKey* parent = this;
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    parent = parent->FindSubKey(segments[i]);
    if (!parent)
      return false;
  }
  const SettingsKey* key = parent->FindSubKey(segments.back());
  if (!key)
    return false;
  parent->v_subKeys.erase(parent->v_subKeys.begin() + (key - parent->v_subKeys.data()));
  Reindex(parent->v_subKeys, parent->v_subKeyPositions);
  return true;
}

} // namespace aw::platform
