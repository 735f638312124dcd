// The user's manual as the program and the package ship it: every chapter
// built, every link and picture found, every message a user can meet
// explained in the troubleshooting chapter.

#include "i18n/BaseMsgMan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace aw {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = AW_MANUAL_SOURCE;
const fs::path kBuilt = AW_MANUAL_DIR;

std::string ReadText(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> Chapters()
{
  std::vector<fs::path> chapters;
  for (const auto& entry : fs::directory_iterator(kSource))
    if (entry.path().extension() == ".md")
      chapters.push_back(entry.path());
  return chapters;
}

TEST(ManualTest, EveryChapterIsBuiltAndListedInTheContents)
{
  const std::string contents = ReadText(kBuilt / "index.html");
  ASSERT_FALSE(contents.empty()) << kBuilt / "index.html";
  for (const fs::path& chapter : Chapters()) {
    const std::string name = chapter.stem().string();
    EXPECT_TRUE(fs::exists(kBuilt / (name + ".html"))) << name;
    if (name != "index") {
      EXPECT_NE(contents.find("href=\"" + name + ".html\""), std::string::npos) << name << " is not in the contents";
    }
  }
}

TEST(ManualTest, EveryLinkAndPictureResolves)
{
  const std::regex reference(R"re((href|src)="([^"#]*)(#[^"]*)?")re");
  for (const fs::path& chapter : Chapters()) {
    const fs::path page = kBuilt / (chapter.stem().string() + ".html");
    const std::string html = ReadText(page);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), reference); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[2].str();
      if (target.empty() || target.rfind("https://", 0) == 0 || target.rfind("mailto:", 0) == 0)
        continue;
      EXPECT_TRUE(fs::is_regular_file(page.parent_path() / target)) << page.filename() << " names " << target;
    }
  }
}

// The messages the window, the report and the command line can show a user.
const std::vector<int> kUserMessages = {-1, -2, -3, 9,  40, 42, 43, 44, 45, 46, 47, 48, 49, 50,  51,  52,  53,
                                        54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67,  68,  69,  70,
                                        71, 72, 74, 120, 121, 122, 123, 124, 125, 126, 127, 128, 130, 131, 132, 133, 134, 135, 136, 5002, 5014};

TEST(ManualTest, TroubleshootingExplainsEveryMessageAUserCanMeet)
{
  i18n::RegisterProgramMessages();
  const std::string chapter = ReadText(kSource / "troubleshooting.md");
  for (const int number : kUserMessages) {
    EXPECT_FALSE(i18n::GetUnicodeString(number).empty()) << "message " << number << " has no text";
    EXPECT_NE(chapter.find("| " + std::to_string(number) + " |"), std::string::npos)
      << "message " << number << " is not in the troubleshooting chapter";
  }
}

} // namespace
} // namespace aw
