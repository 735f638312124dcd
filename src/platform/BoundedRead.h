#pragma once
// Reading a whole file the user hands the program. A name may lead to a
// pipe or a device that never ends (/dev/zero) or never starts (a FIFO
// without a writer), or to a file far larger than any of its kind: each is
// refused in one line instead of hanging or exhausting the program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace aw::platform {

// What the program reads whole, with the most bytes one may have: far
// above any real file of the kind.
struct FileKind
{
  std::string_view szName; // "a glossary", for messages
  std::uintmax_t nMaxBytes;
};

inline constexpr FileKind kGlossaryFile{"a glossary", std::uintmax_t{64} << 20};
inline constexpr FileKind kSettingsFile{"a settings file", std::uintmax_t{16} << 20};
inline constexpr FileKind kLogoFile{"a logo", std::uintmax_t{32} << 20};
// A project holds a few dozen options; anything near this size is no project.
inline constexpr FileKind kProjectFile{"a project", std::uintmax_t{16} << 20};

// The bytes of a regular file of at most the kind's size; otherwise empty
// with szError saying why (without the file's name, which callers place).
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, const FileKind& kind,
                                           std::string& szError);

} // namespace aw::platform
