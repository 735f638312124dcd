// The shell completion and the man page, both made from the command line's
// own parser: what bash offers, and what the page says beside `--help`.

#include "support/CliRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace aw {
namespace {

// A shell command's standard output (its error output joined to it when asked).
std::string Output(const std::string& command, int* exitCode = nullptr)
{
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    const int status = pclose(pipe);
    if (exitCode)
      *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return out;
}

std::set<std::string> Words(const std::string& text)
{
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    words.insert(word);
  return words;
}

class CompletionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const test::CliRun run = test::RunCli(dir.Path(), "completion bash");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    test::WriteFileBytes(dir / "completion.bash", run.out);
  }

  // What bash offers for the command line typed so far (the last word is the
  // one being completed), run in the temporary folder.
  std::set<std::string> Offered(const std::string& typed)
  {
    const std::string script = "cd " + test::Quoted(dir.Path()) + " && source completion.bash && COMP_WORDS=(" + typed +
                               ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _airwright_cli; "
                               "printf '%s\\n' \"${COMPREPLY[@]}\"";
    test::WriteFileBytes(dir / "ask.sh", script);
    return Words(Output("bash " + test::Quoted(dir / "ask.sh")));
  }

  test::TempDir dir;
};

TEST_F(CompletionTest, OffersCommandsOptionsAndTheirValues)
{
  struct Case
  {
    std::string typed;
    std::set<std::string> expected;
  };
  const std::vector<Case> cases = {
    {"airwright-cli sel", {"select"}},
    {"airwright-cli catalogue ''", {"check", "convert", "info"}},
    {"airwright-cli select --fam", {"--family"}},
    {"airwright-cli select --family ''", {"brisa", "dorsa", "pelmar-mf"}},
    {"airwright-cli --units ''", {"si", "imperial"}},
    {"airwright-cli select --family dorsa --plenum ''", {"none", "oa-ea", "all"}},
    {"airwright-cli --language ''", {"de", "fr", "en"}},
    {"airwright-cli chart ''", {"psychrometric", "mollier", "fan", "efficiency", "correction", "configuration"}},
    // The program's own options also follow a command.
    {"airwright-cli chart fan --uni", {"--units"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Offered(c.typed), c.expected) << c.typed;
}

TEST_F(CompletionTest, OffersOnlyTheFilesAnOptionWrites)
{
  for (const char* name : {"a.rtf", "b.pdf", "c.txt", "d.awr"})
    test::WriteFileBytes(dir / name, "x");
  EXPECT_EQ(Offered("airwright-cli report --out ''"), (std::set<std::string>{"a.rtf", "b.pdf"}));
  EXPECT_TRUE(Offered("airwright-cli select --project ''").count("d.awr"));
}

// `COMMAND --help` and the man page: every option of every command is on the
// page with the description help gives it.
TEST(ManPageTest, SaysWhatHelpSaysForEveryCommand)
{
  const std::filesystem::path page = AW_MAN_DIR "/airwright-cli.1";
  ASSERT_TRUE(std::filesystem::exists(page)) << page;
  test::TempDir dir;
  // The page as man shows it, on one long line per paragraph; man's
  // warnings would come first.
  int exitCode = -1;
  const std::string shown =
    Output("MANWIDTH=10000 man --warnings -E UTF-8 -l " + test::Quoted(page) + " 2>&1", &exitCode);
  ASSERT_EQ(exitCode, 0) << shown;
  EXPECT_EQ(shown.rfind("airwright-cli(1)", 0), 0u) << "man warns about the page: " << shown.substr(0, 300);
  std::string text = std::regex_replace(shown, std::regex(R"(\s+)"), " ");
  text = std::regex_replace(text, std::regex("\u2010"), "-"); // man's hyphen at a break

  const std::vector<std::string> commands = {"select", "report", "materials", "chart", "air", "project show",
                                             "catalogue check", "catalogue convert", "catalogue info",
                                             "glossary export", "glossary check", "lzss compress", "document sample",
                                             "version", "completion"};
  // A line of help's option list: the option, its type, its description.
  const std::regex option(R"(^\s+(-{1,2}[A-Za-z][A-Za-z0-9-]*|[A-Z]+)\s.*?\s{2,}(\S.*)$)");
  for (const std::string& command : commands) {
    const test::CliRun help = test::RunCli(dir.Path(), command + " --help");
    ASSERT_EQ(help.exitCode, 0) << command;
    std::istringstream lines(help.out);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (!std::regex_match(line, m, option) || m[1] == "-h")
        continue;
      ++options;
      const std::string described = std::regex_replace(m[2].str(), std::regex(R"(\s+)"), " ");
      EXPECT_NE(text.find(described), std::string::npos) << command << " " << m[1] << ": " << described;
    }
    EXPECT_GT(options, 0) << command;
  }
}

} // namespace
} // namespace aw
