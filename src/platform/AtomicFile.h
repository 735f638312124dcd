#pragma once
// Replacing a file so that readers and crashes only ever see the old or the
// new contents: the bytes go to a temporary file in the same folder, are
// flushed to disk, and the temporary file is renamed over the target.

#include <filesystem>
#include <string>
#include <string_view>

namespace aw::platform {

// The target's folder must exist. An existing target keeps its permissions;
// a new one gets the usual ones (0666 less the umask). A symbolic link is
// written through to the file it names, except in a sticky folder someone
// else owns (such as /tmp), where the link itself is replaced (or, when the
// folder's rules forbid that, the write refused). Only a regular file is
// replaced, and none whose owner write-protected it. On failure the
// target is untouched, no temporary file is left and szError says why.
// Temporary files ("TARGET.tmp-PID-...") that a killed writer left next to
// the target are removed first.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& szError);

// For the program's own files (settings, desktop entries), whose folders it
// makes itself: creates the file's folder when missing.
bool CreateFolderOf(const std::filesystem::path& file, std::string& szError);

} // namespace aw::platform
