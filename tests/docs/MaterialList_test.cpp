/*
 * Checks how a material list becomes a table and an XML workbook, how the section header setting
 * is read, how a failed save behaves, and how the settings go to and from a settings store. One
 * helper builds the workbook text, and both the golden-file test and the save test compare against
 * it. A scoped file-size limit makes a save fail partway, so the test can check that the earlier
 * file stays unchanged.
 */
#include "docs/MaterialList.h"

#include "docs/XMLMatListSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

namespace aw::docs {
namespace {

// The third item has quotes, angle brackets and non-ASCII letters, so the golden comparison also
// covers how these are written.
const std::vector<CTMaterialListItem> kItems = {
  {"Brisa 500", 1, "Brisa 500 [KVB-500]"},
  {"KRC-10", 1, "Wired remote controller & weekly timer"},
  {"KFS-F7-500", 2, "F7 filter set \"Brisa 500\" <\u00e9\u0142>"},
};

std::string Workbook(const std::vector<CTMaterialListItem>& items, std::string_view szHeader)
{
  CTDocTable table;
  FillMaterialListTable(table, items, szHeader);
  return MaterialListWorkbook(table);
}

TEST(MaterialList, MatchesTheGoldenWorkbook)
{
  const std::string xml = Workbook(kItems, "_.SECTION");
  const std::filesystem::path golden = std::filesystem::path(AW_TEST_DATA_DIR) / "material_list.xml";
  // With AW_UPDATE_GOLDEN set, the golden file is rewritten from the current output, so the
  // comparison after it cannot fail.
  if (std::getenv("AW_UPDATE_GOLDEN"))
    test::WriteFileBytes(golden, xml);
  EXPECT_EQ(xml, test::ReadFileBytes(golden));
}

TEST(MaterialList, TheHeaderRowComesOnlyWithAText)
{
  CTDocTable table;
  FillMaterialListTable(table, kItems, "");
  // Three items and no header text give four rows: row 0 is left-aligned in column 1, and the
  // items start at row 1, where column 1 is right-aligned.
  ASSERT_EQ(table.NbRows(), 4);
  EXPECT_EQ(table.GetText(0, 1), "Brisa 500");
  EXPECT_EQ(table.GetHorAlign(1, 0), HorAlign::Left);
  for (int r = 1; r < 4; ++r)
    EXPECT_EQ(table.GetHorAlign(1, r), HorAlign::Right) << r;

  CTXMLMatListSettings settings;
  EXPECT_EQ(settings.SectionHeader(), "_.SECTION");
  // Blanks and tabs are trimmed, so a header of only whitespace counts as no header.
  settings.szSectionHeader = "  \t ";
  EXPECT_EQ(settings.SectionHeader(), "");
  settings.szSectionHeader = " Ventilation ";
  EXPECT_EQ(settings.SectionHeader(), "Ventilation");
  // Custom mode, as another of the maker's programs may store it, greys the header out.
  settings.bSAPCRM = false;
  EXPECT_EQ(settings.SectionHeader(), "");
  settings.bSAPCRM = true;
  settings.bUseSectionHeader = false;
  EXPECT_EQ(settings.SectionHeader(), "");
}

// Writes beyond a small size fail with EFBIG while the object lives.
class ScopedFileSizeLimit
{
public:
  explicit ScopedFileSizeLimit(rlim_t nBytes)
  {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    // Only the soft limit is lowered.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &v_previous);
    rlimit limit = v_previous;
    limit.rlim_cur = nBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit()
  {
    // The limit is restored before the signal's default action, so no later large write can end
    // the process.
    setrlimit(RLIMIT_FSIZE, &v_previous);
    std::signal(SIGXFSZ, SIG_DFL);
  }

private:
  rlimit v_previous{};
};

TEST(MaterialList, AFailedSaveLeavesTheOldFileAndNoHalfFile)
{
  test::TempDir dir;
  const std::filesystem::path file = dir / "list.xml";
  ASSERT_FALSE(SaveMaterialList(file, kItems, "_.SECTION"));
  const std::string saved = test::ReadFileBytes(file);
  EXPECT_EQ(saved, Workbook(kItems, "_.SECTION"));

  std::optional<CTDocWriteError> error;
  {
    // The cap is half the size of the file already saved; the test expects the new save to fail
    // under it.
    const ScopedFileSizeLimit limit(saved.size() / 2);
    error = SaveMaterialList(file, {kItems[0]}, "");
  }
  ASSERT_TRUE(error);
  EXPECT_EQ(error->nMsgNo, -3);
  EXPECT_EQ(error->szFileName, file.string());
  EXPECT_EQ(test::ReadFileBytes(file), saved);
  // Only list.xml remains in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // no temporary file left
}

TEST(XMLMatListSettings, RoundTripsUnderTheRootAndFillsWhatIsMissing)
{
  test::TempDir dir;
  platform::SettingsStore store(dir / "settings.ini");
  CTXMLMatListSettings written;
  written.bSAPCRM = false;
  written.bUseSectionHeader = false;
  written.szSectionHeader = "Air \u00e9";
  written.bCustAll = true;
  written.bCustPerSystem = true;
  written.bCustPiping = false;
  ASSERT_TRUE(written.WriteToRegistry("", store));
  // With an empty root, the values go under Software\Korvath\XMLMatList, and a false flag is
  // stored as 0.
  EXPECT_EQ(store.ReadInteger("Software\\Korvath\\XMLMatList", "SAPCRM"), 0);

  CTXMLMatListSettings read;
  read.ReadFromRegistry("", store);
  EXPECT_FALSE(read.bSAPCRM);
  EXPECT_FALSE(read.bUseSectionHeader);
  EXPECT_EQ(read.szSectionHeader, "Air \u00e9");
  EXPECT_TRUE(read.bCustAll);
  EXPECT_TRUE(read.bCustPerSystem);
  EXPECT_FALSE(read.bCustPiping);

  // Another root; a missing "CUST_PER_SYSTEM" is the opposite of "CUST_ALL".
  ASSERT_TRUE(store.WriteInteger("Software\\Other\\XMLMatList", "CUST_ALL", 1));
  CTXMLMatListSettings other;
  other.ReadFromRegistry("Software\\Other", store);
  EXPECT_TRUE(other.bCustAll);
  EXPECT_FALSE(other.bCustPerSystem);
  // Values missing from the store keep their defaults: SAPCRM on and the "_.SECTION" header.
  EXPECT_TRUE(other.bSAPCRM);
  EXPECT_EQ(other.szSectionHeader, "_.SECTION");
}

} // namespace
} // namespace aw::docs
