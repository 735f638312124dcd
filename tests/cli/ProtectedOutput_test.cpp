// Every writer of the command line against the two outputs it must not
// harm: a link another user planted in a shared sticky folder (the write
// goes to the named file, never to where the link points) and a file its
// owner write-protected (refused with message -3 and the reason, the file
// kept).

#include "support/CliRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace aw {
namespace {

const std::string kSample = std::string(AW_TEST_DATA_DIR) + "/catalogue_sample.edi";

struct Writer
{
  const char* szName;
  std::string args; // the output's path follows, or stands for "OUT"
};

std::vector<Writer> Writers(const test::TempDir& dir)
{
  const std::string input = test::Quoted(dir / "in.txt");
  return {
    {"report.rtf", "report --family dorsa --out OUT"},
    {"report.pdf", "report --family dorsa --out OUT"},
    {"list.xml", "materials --out OUT"},
    {"fan.svg", "chart fan --out OUT"},
    {"fan.png", "chart fan --out OUT"},
    {"sample.pdf", "document sample --out OUT"},
    {"glossary.xml", "glossary export --language de --out OUT"},
    {"packed.bin", "lzss compress " + input + " OUT"},
    {"catalogue.edi", "catalogue convert " + test::Quoted(kSample) + " OUT"},
    {"project.awr", "select --family dorsa --save-project OUT"},
  };
}

std::string Command(const Writer& writer, const std::filesystem::path& out)
{
  std::string args = writer.args;
  args.replace(args.find("OUT"), 3, test::Quoted(out));
  return args;
}

TEST(ProtectedOutput, AWriteProtectedFileIsRefusedAndKept)
{
  test::TempDir dir;
  test::WriteFileBytes(dir / "in.txt", "some text to pack\n");
  for (const Writer& writer : Writers(dir)) {
    SCOPED_TRACE(writer.szName);
    const std::filesystem::path out = dir / writer.szName;
    test::WriteFileBytes(out, "protected\n");
    ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
    const test::CliRun run = test::RunCli(dir.Path(), Command(writer, out));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("Unable to create file " + out.string() + " ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("write-protected"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadFileBytes(out), "protected\n");
  }
}

// The kernel follows a link in a sticky folder only for the link's or the
// folder's owner; the writers keep to the same rule for the file they
// replace. Another user is played by changing owners, which takes root.
TEST(ProtectedOutput, ALinkPlantedInASharedFolderIsReplacedNotWrittenThrough)
{
  if (::geteuid() != 0)
    GTEST_SKIP() << "planting another user's link takes root";
  constexpr uid_t kOtherUser = 65534;
  test::TempDir dir;
  test::WriteFileBytes(dir / "in.txt", "some text to pack\n");
  const std::filesystem::path shared = dir / "shared";
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chown(shared.c_str(), kOtherUser, kOtherUser), 0);
  const std::filesystem::path victim = dir / "victim.txt";
  for (const Writer& writer : Writers(dir)) {
    SCOPED_TRACE(writer.szName);
    test::WriteFileBytes(victim, "victim\n");
    const std::filesystem::path out = shared / writer.szName;
    std::filesystem::create_symlink(victim, out);
    ASSERT_EQ(::lchown(out.c_str(), kOtherUser, kOtherUser), 0);
    const test::CliRun run = test::RunCli(dir.Path(), Command(writer, out));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(test::ReadFileBytes(victim), "victim\n");
    EXPECT_FALSE(std::filesystem::is_symlink(out));
    EXPECT_GT(std::filesystem::file_size(out), 0u);
  }
}

} // namespace
} // namespace aw
