// The drawing commands come from a module beside the program: a copy of the
// program without it still runs every other command, and a command that
// needs the module says in one line that it cannot be loaded.

#include "support/CliRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace aw {
namespace {

TEST(DrawingModuleTest, OnlyTheDrawingCommandsNeedTheModule)
{
  test::TempDir dir;
  const char* built = std::getenv("AW_CLI");
  ASSERT_NE(built, nullptr);
  const std::filesystem::path alone = dir / "airwright-cli";
  std::filesystem::copy_file(built, alone);
  const std::string saved = built;
  setenv("AW_CLI", alone.c_str(), 1);

  struct Case
  {
    std::string args;
    bool needsModule;
  };
  const Case cases[] = {
    {"select --json", false},
    {"air --dbt 25 --rh 50", false},
    {"project show " + test::Quoted(dir / "none.awr"), false}, // its own failure, not the module's
    {"chart fan --out " + test::Quoted(dir / "fan.svg"), true},
    {"report --out " + test::Quoted(dir / "r.rtf"), true},
    {"--help", true}, // the program's help lists every command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::CliRun run = test::RunCli(dir.Path(), c.args);
    const bool moduleMissing = run.err.find("the drawing commands cannot be loaded") != std::string::npos;
    EXPECT_EQ(moduleMissing, c.needsModule) << run.err;
    if (c.needsModule) {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    }
  }
  EXPECT_EQ(test::RunCli(dir.Path(), "select --json").exitCode, 0);
  setenv("AW_CLI", saved.c_str(), 1);
}

} // namespace
} // namespace aw
