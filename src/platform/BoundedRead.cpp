/*
 * Reads a whole file into a string, refusing one that is not regular or exceeds its FileKind's
 * byte limit. The Descriptor guard closes the file on every return. The buffer is sized from
 * fstat; extra bytes are then probed so growth past the limit is caught.
 */
#include "platform/BoundedRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aw::platform {
namespace {

// Closes the descriptor on every way out.
class Descriptor
{
public:
  explicit Descriptor(int fd) : v_fd(fd) {}
  ~Descriptor()
  {
    if (v_fd >= 0)
      ::close(v_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return v_fd; }

private:
  int v_fd;
};

std::string TooLarge(const FileKind& kind)
{
  return "the file is larger than the " + std::to_string(kind.nMaxBytes) + " bytes " + std::string(kind.szName) +
         " may have";
}

} // namespace

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, const FileKind& kind,
                                           std::string& szError)
{
  // Without O_NONBLOCK opening a FIFO waits for a writer that may never come.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0) {
    szError = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    szError = "is not a regular file";
    return std::nullopt;
  }
  // Checked before allocating, so an oversized file never costs its size in memory.
  if (static_cast<std::uintmax_t>(info.st_size) > kind.nMaxBytes) {
    szError = TooLarge(kind);
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t nRead = 0;
  char extra = 0; // a file that grew since fstat shows here
  for (;;) {
    // Once the buffer is full, reads take one byte into extra: zero bytes ends the loop, more
    // means the file grew. An empty file starts here at once.
    char* into = nRead < bytes.size() ? bytes.data() + nRead : &extra;
    const std::size_t nWanted = nRead < bytes.size() ? bytes.size() - nRead : 1;
    const ssize_t n = ::read(fd.Get(), into, nWanted);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      szError = std::string("cannot be read: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0)
      break;
    if (into == &extra) {
      // Growth is accepted up to the limit exactly: with limit 10 and stat size 8, two bytes are
      // appended and an eleventh fails.
      if (bytes.size() >= kind.nMaxBytes) {
        szError = TooLarge(kind);
        return std::nullopt;
      }
      bytes.push_back(extra);
    }
    nRead += static_cast<std::size_t>(n);
  }
  // A file that shrank since fstat is cut to what was read.
  bytes.resize(nRead);
  return bytes;
}

} // namespace aw::platform
