#include "engine/SfpClass.h"

#include "air/SI_Units.h"

#include <gtest/gtest.h>

namespace aw {
namespace {

// Each class bound belongs to the lower class; the next watt starts the next one.
TEST(SfpClass, BoundsBelongToTheLowerClass)
{
  const double bounds[] = {300, 500, 750, 1250, 2000, 3000, 4500};
  for (int nClass = 0; nClass < 7; ++nClass) {
    SCOPED_TRACE(bounds[nClass]);
    EXPECT_EQ(SfpClassOf(bounds[nClass] - 0.01), nClass);
    EXPECT_EQ(SfpClassOf(bounds[nClass]), nClass);
    EXPECT_EQ(SfpClassOf(bounds[nClass] + 0.01), nClass + 1);
  }
  EXPECT_EQ(SfpClassOf(0), 0);
  EXPECT_EQ(SfpClassOf(1e6), 7);
}

class SfpTextTest : public ::testing::Test
{
protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset()
  {
    TU_Form::CleanupUnits();
    TU_Form::InitializeUnits();
    TU_Form::AddImperialUnits();
  }
};

// The class is always named; W per CFM only while airflows are shown in CFM.
TEST_F(SfpTextTest, ImperialAirflowsAddWattsPerCfm)
{
  EXPECT_EQ(FormatSfpWithClass(1200), "1200 W/(m³/s) · SFP 3");
  EXPECT_EQ(FormatSfpWithClass(std::nullopt), "");
  TU_Form::SetNewIndex(U_Airflow, 1, false); // m³/h
  EXPECT_FALSE(AirflowShownInCfm());
  TU_Form::SetNewIndex(U_Airflow, 2, false); // CFM
  EXPECT_TRUE(AirflowShownInCfm());
  // 1 m³/s = 2118.88 CFM.
  EXPECT_NEAR(WattsPerCfm(2118.88), 1, 1e-5);
  EXPECT_EQ(FormatSfpWithClass(1200), "1200 W/(m³/s) · SFP 3 · 0.57 W/CFM");
}

} // namespace
} // namespace aw
