// The maker's links in the window: the standards notice of "FC" series units
// on the Results page (on a test catalogue with such a unit), the logo that
// opens the maker's web site, and the family records the start-up caches.

#include "app/DesktopLinks.h"
#include "app/DlgSelect.h"
#include "app/ResultsPage.h"
#include "app/SelectionPage.h"
#include "catalogue/CatalogueProperties.h"
#include "catalogue/ClDevice.h"
#include "catalogue/ClDocumentation.h"
#include "db/DbObject.h"
#include "engine/SelectionModel.h"

#include "RecordingPrompts.h"
#include "TestApplication.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace aw::app {
namespace {

// The engine test catalogue with its BR-500 in the "FC" series.
std::filesystem::path CatalogueWithFCUnit(const test::TempDir& dir)
{
  std::ifstream in(std::string(AW_TEST_DATA_DIR) + "/engine_catalogue.edi", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string catalogue = text.str();
  const std::size_t unit = catalogue.find("10 6 BR-500 ");
  const std::string series = " 4 500 10 0  4 500 ";
  const std::size_t at = catalogue.find(series, unit);
  EXPECT_NE(unit, std::string::npos);
  EXPECT_LT(at, catalogue.find('\n', unit));
  catalogue.replace(at, series.size(), " 4 500 10 2 FC 4 500 ");
  const std::filesystem::path file = dir / "fc.edi";
  std::ofstream(file, std::ios::binary) << catalogue;
  return file;
}

class MakerLinksTest : public ::testing::Test
{
protected:
  QApplication& v_application = test::TestApplication();
  test::RecordingPrompts v_prompts;
  ScopedUserPrompts v_scoped{v_prompts};
};

TEST_F(MakerLinksTest, AnFCSeriesUnitShowsTheStandardsNoticeWithTheMakersPage)
{
  test::TempDir dir;
  TDlgSelect window;
  window.UseCatalogueSource(CTCatalogueSource::File(CatalogueWithFCUnit(dir)));
  window.RunStartup();
  ASSERT_TRUE(window.StartupFinished());
  QTreeWidget* list = window.SelectionPage()->SelectedDevices();
  QLabel* notice = window.ResultsPage()->StandardsNotice();
  const QString link = QString::fromStdString(Cls_BrisaDocumentation::WebLinkForBrisaFC());
  int shown = 0;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    list->setCurrentItem(list->topLevelItem(row));
    const bool fc = window.Model()->CurrentBrisa()->GetSeries() == "FC";
    SCOPED_TRACE(window.Model()->CurrentBrisa()->GetName());
    EXPECT_EQ(notice->isVisibleTo(window.ResultsPage()), fc);
    shown += fc ? 1 : 0;
  }
  ASSERT_GT(shown, 0) << "the test catalogue offers its FC unit";
  EXPECT_TRUE(notice->text().contains(link));
  emit notice->linkActivated(link);
  ASSERT_EQ(v_prompts.opened.size(), 1u);
  EXPECT_EQ(v_prompts.opened.front(), link);
}

TEST_F(MakerLinksTest, TheLogoOpensTheMakersSiteAndStartUpCachesTheFamilies)
{
  TDlgSelect window;
  window.RunStartup();
  auto* logo = window.findChild<QToolButton*>(QStringLiteral("Img_KorvathLogo"));
  ASSERT_TRUE(logo);
  logo->click();
  ASSERT_EQ(v_prompts.opened.size(), 1u);
  EXPECT_EQ(v_prompts.opened.front(), MakerWebAddress());

  CTBaseFactory* factory = CTDbObject::GetDefaultFactory();
  ASSERT_TRUE(factory);
  const int families = AllRecordsOf<Cls_IndFamily>(false, factory).Count();
  const ObjectList<CTDbObject>* cached = factory->GetCachedObjects(Cls_IndFamily::kClassID);
  EXPECT_EQ(cached ? cached->Count() : 0, families);
}

} // namespace
} // namespace aw::app
