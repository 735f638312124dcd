// The Annual Energy page in the started window: the year is computed when
// the page is shown and follows its inputs and the selection; an imported
// bin table becomes the climate, a damaged one is refused in one message.

#include "app/DlgSelect.h"
#include "app/EnergyPage.h"
#include "app/SelectionPage.h"
#include "app/UnitTextScroll.h"

#include "RecordingPrompts.h"
#include "TestApplication.h"
#include "engine/SelectionModel.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace aw::app {
namespace {

class EnergyPageTest : public ::testing::Test
{
protected:
  EnergyPageTest()
  {
    v_window.RunStartup();
    v_window.show();
  }
  void ShowPage(const char* szTab)
  {
    auto* pages = v_window.findChild<QTabWidget*>(QStringLiteral("Ctl_Pages"));
    pages->setCurrentWidget(v_window.findChild<QWidget*>(QString::fromLatin1(szTab)));
    QApplication::processEvents();
  }
  TFraEnergyPage& Page() { return *v_window.EnergyPage(); }
  template <class W>
  W& Child(const char* szName)
  {
    W* widget = Page().findChild<W*>(QString::fromLatin1(szName));
    EXPECT_TRUE(widget) << szName;
    return *widget;
  }
  double Totals(double energy::CTEnergyTotals::*member) { return Page().Year().value().totals.*member; }
  void Import(const std::string& szName, const std::string& szText)
  {
    const std::filesystem::path file = v_dir.Path() / szName;
    std::ofstream(file) << szText;
    v_prompts.openAnswer = QString::fromStdString(file.string());
    Child<QPushButton>("Btn_ImportWeather").click();
  }

  QApplication& v_application = test::TestApplication();
  test::RecordingPrompts v_prompts;
  ScopedUserPrompts v_scoped{v_prompts};
  TDlgSelect v_window;
  test::TempDir v_dir;
};

TEST_F(EnergyPageTest, ShowingThePageComputesTheYearWhichFollowsEveryInput)
{
  ASSERT_TRUE(v_window.Model()->CurrentBrisa());
  EXPECT_FALSE(Page().Year()) << "nothing is computed while the page is hidden";
  ShowPage("Tab_Energy");
  ASSERT_TRUE(Page().Year());
  EXPECT_NEAR(Totals(&energy::CTEnergyTotals::OperatingHours), 8760, 1);
  const double heat = Totals(&energy::CTEnergyTotals::RecoveredHeat_kWh);
  EXPECT_GT(heat, 0);
  EXPECT_TRUE(Child<QLabel>("Lbl_EnergyTotals").text().contains(QStringLiteral("Recovered heat")));
  EXPECT_FALSE(Child<TEnergyGraphBox>("PB_EnergyGraph").Drawing().items.empty()) << "the bar graph is drawn";

  Child<QDoubleSpinBox>("Txt_HoursPerDay").setValue(12);
  EXPECT_NEAR(Totals(&energy::CTEnergyTotals::OperatingHours), 4380, 1);

  // A larger airflow on the Selection page recovers more heat.
  const double halfDay = Totals(&energy::CTEnergyTotals::RecoveredHeat_kWh);
  ShowPage("Tab_Selection");
  TFrm_UnitTextScroll& airflow = *v_window.SelectionPage()->Field("Frm_Airflow");
  airflow.Edit()->setText(QStringLiteral("6"));
  airflow.Edit()->setModified(true);
  emit airflow.Edit()->editingFinished();
  Child<QDoubleSpinBox>("Txt_HoursPerDay").setValue(24);
  EXPECT_NEAR(Totals(&energy::CTEnergyTotals::OperatingHours), 4380, 1) << "hidden, the page waits";
  ShowPage("Tab_Energy");
  EXPECT_NEAR(Totals(&energy::CTEnergyTotals::OperatingHours), 8760, 1);
  EXPECT_GT(Totals(&energy::CTEnergyTotals::RecoveredHeat_kWh), heat * 1.05) << "half-day figure was " << halfDay;
}

TEST_F(EnergyPageTest, AnImportedBinTableBecomesTheClimate)
{
  ShowPage("Tab_Energy");
  ASSERT_TRUE(Page().Year());
  const int shipped = Child<QComboBox>("Cbx_Climate").count();
  Import("site.csv", "# name: Test site\ndry_bulb_C,hours,rh_pct\n-10,1000,80\n0,2000,80\n25,500,50\n");
  EXPECT_EQ(Child<QComboBox>("Cbx_Climate").count(), shipped + 1);
  EXPECT_EQ(Child<QComboBox>("Cbx_Climate").currentText(), QStringLiteral("Test site"));
  EXPECT_EQ(Page().Climate().szName, "Test site");
  ASSERT_TRUE(Page().Year());
  EXPECT_NEAR(Totals(&energy::CTEnergyTotals::OperatingHours), 3500, 1e-6);
  EXPECT_EQ(Page().Year()->totals.LowestBin_C, -10);
  EXPECT_TRUE(Child<QLabel>("Lbl_EnergyNotes").text().contains(QStringLiteral("Test site")));

  Import("bad.csv", "dry_bulb_C,hours,rh_pct\n5,ten,50\n");
  ASSERT_EQ(v_prompts.questions.size(), 1u) << "one error message";
  EXPECT_TRUE(v_prompts.questions[0].params.at(0).find("bad.csv:2") != std::string::npos);
  EXPECT_EQ(Page().Climate().szName, "Test site") << "the climate shown stays";
  EXPECT_EQ(Child<QComboBox>("Cbx_Climate").count(), shipped + 1);
}

} // namespace
} // namespace aw::app
