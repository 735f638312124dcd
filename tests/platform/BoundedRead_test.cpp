#include "platform/BoundedRead.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace aw::platform {
namespace {

TEST(BoundedRead, ReadsARegularFileWhole)
{
  test::TempDir dir;
  test::WriteFileBytes(dir / "small.txt", std::string("a\0b", 3));
  std::string szError;
  EXPECT_EQ(ReadBoundedFile(dir / "small.txt", kGlossaryFile, szError), std::string("a\0b", 3));
  test::WriteFileBytes(dir / "empty.txt", "");
  EXPECT_EQ(ReadBoundedFile(dir / "empty.txt", kGlossaryFile, szError), "");
}

// None of these may hang or fill the memory: a pipe without a writer, an
// endless device, a folder, a file above its kind's bound, no file at all.
TEST(BoundedRead, RefusesWhatIsNoRegularFileOrTooLarge)
{
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  constexpr FileKind kTiny{"a tiny file", 4};
  test::WriteFileBytes(dir / "five.txt", "12345");
  const struct
  {
    std::filesystem::path file;
    const char* szError;
  } cases[] = {
    {dir / "fifo", "is not a regular file"},
    {"/dev/zero", "is not a regular file"},
    {dir.Path(), "is not a regular file"},
    {dir / "five.txt", "the file is larger than the 4 bytes a tiny file may have"},
    {dir / "missing", "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string szError;
    EXPECT_FALSE(ReadBoundedFile(c.file, kTiny, szError)) << c.file;
    EXPECT_EQ(szError, c.szError) << c.file;
  }
}

} // namespace
} // namespace aw::platform
