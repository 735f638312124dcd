#pragma once
// The schedule file (.awrs): JSON with a format tag and a version, the
// project's name, its defaults and the rooms with their inputs by name.
// Writing replaces the file atomically; reading is strict: a malformed
// file, an unknown field or a value of the wrong kind is one line naming
// the file and the line and column, or the room and the field.

#include "schedule/Schedule.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace aw::schedule {

inline constexpr const char* kScheduleFormatTag = "airwright-schedule";
inline constexpr int kScheduleFormatVersion = 1;
inline constexpr const char* kScheduleExtension = ".awrs";

// The schedule as the file's text (indented JSON, ending in a newline).
std::string ScheduleText(const CTSchedule& schedule);

// The schedule read from a file's bytes, or the one-line reason it cannot be
// read, starting with szFileName ("rooms.awrs:3:14: ..." or "rooms.awrs: room R2, field altitude_m: ...").
std::variant<CTSchedule, std::string> ReadScheduleText(std::string_view bytes, const std::string& szFileName);

std::variant<CTSchedule, std::string> LoadScheduleFile(const std::filesystem::path& file);
// None on success, else the one-line reason; an existing file stays as it was.
std::optional<std::string> SaveScheduleFile(const std::filesystem::path& file, const CTSchedule& schedule);

} // namespace aw::schedule
