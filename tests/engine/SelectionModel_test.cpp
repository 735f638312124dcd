// The selection procedure end to end on a small catalogue: required
// airflows and the family's ranges, the offered list, the results and
// their messages, and the option lists of the picked unit.

#include "EngineCatalogue.h"

#include "engine/SelectionModel.h"
#include "engine/SelectionView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace aw {
namespace {

class SelectionModelTest : public ::testing::Test
{
protected:
  // Built before SetUp runs, so each test starts from a freshly loaded catalogue of BR-500,
  // BR-800, DR-650 and MF-1000, and the model is created only after that catalogue's factory has
  // been made the default.
  test::EngineCatalogue db{test::BuildCatalogue(test::SmallCatalogueUnits())};
  std::unique_ptr<CTSelectionModel> model;
  void SetUp() override
  {
    // A fatal failure in SetUp stops the test before its body can use the model, so a catalogue
    // that failed to load is reported here and not as a null dereference.
    ASSERT_TRUE(db.Connected());
    model = std::make_unique<CTSelectionModel>(&db.factory);
  }
  // Gives -1 when the model holds no message, so tests can expect "no message" with a plain
  // integer comparison.
  int MessageNr() const { return model->Message() ? model->Message()->nMsgNo : -1; }
};

// Runs the same checks on each of the three families in turn, on one model, so each SetFamily call
// must also redo the search and the results.
TEST_F(SelectionModelTest, EachFamilyGetsSortedSolutionsAndCompleteResults)
{
  for (int family : {Cls_Brisa::kFamilyBrisa, Cls_Brisa::kFamilyDorsa, Cls_Brisa::kFamilyPelmarMF}) {
    model->SetFamily(family);
    EXPECT_EQ(MessageNr(), -1) << family;
    ASSERT_FALSE(model->Solutions().empty()) << family;
    // SupplyAir is in m³/h and is the l/s requirement times 3.6, so a requirement of 100 l/s is
    // searched as 360 m³/h.
    EXPECT_DOUBLE_EQ(model->SupplyAir(), 100 * 3.6) << "5 l/s × 100 m² ÷ 5 m²";
    EXPECT_TRUE(model->CoolingResults().bComputed) << family;
    EXPECT_TRUE(model->HeatingResults().bComputed) << family;
    // The current unit must be the first solution, and the rows must be sorted by ascending
    // SelKey; a list of zero or one row passes the loop trivially.
    EXPECT_EQ(model->CurrentBrisa()->v_searchedUnit, model->Solutions()[0].pUnit);
    const std::vector<CTSolutionRow> rows = model->SolutionRows();
    for (std::size_t i = 1; i < rows.size(); ++i)
      EXPECT_LE(rows[i - 1].SelKey, rows[i].SelKey);
    // PelmarMF rows name no supply or exhaust speed, and that family's total exhaust is held equal
    // to the total supply.
    if (family == Cls_Brisa::kFamilyPelmarMF) {
      EXPECT_TRUE(rows[0].szSupplySpeed.empty() && rows[0].szExhaustSpeed.empty());
      EXPECT_EQ(model->TotalExhaust().GetVal(), model->TotalSupply().GetVal());
    } else {
      EXPECT_FALSE(rows[0].szSupplySpeed.empty());
      // The additional resistance must be exactly what remains of the fan pressure after 150 Pa,
      // the filter drop and the plenum drop.
      EXPECT_NEAR(model->SupplyEsp().AdditionalResistance,
                  model->SupplyEsp().FanPressure - 150 - model->SupplyEsp().FilterDrop - model->SupplyEsp().PlenumDrop,
                  1e-9);
    }
  }
  // The small catalogue holds units of exactly three families.
  EXPECT_EQ(model->Families().size(), 3u);
}

TEST_F(SelectionModelTest, TheFamilyRangeIsRoundedInwardsAndItsExtremesAreOffered)
{
  // Brisa units cover 100 … 800 m³/h, i.e. 27.8 … 222.2 l/s.
  EXPECT_EQ(model->MinAirflow(), 28);
  // Brisa airflows of 27.8 … 222.2 l/s are rounded inwards: the minimum up to 28 and the maximum
  // down to 222, so both limits stay inside every unit's range.
  EXPECT_EQ(model->MaxAirflow(), 222);
  // Switches to entering the total supply directly; each extreme must then be kept unchanged and
  // must still give solutions with 40 Pa on both sides.
  model->TotalSupplyClick(true);
  for (double extreme : {28.0, 222.0}) {
    model->TotalSupply().SetVal(extreme);
    model->DesignSupplyESP().SetVal(40);
    model->DesignExhaustESP().SetVal(40);
    model->CapacityCallBack();
    EXPECT_EQ(model->TotalSupply().GetVal(), extreme);
    EXPECT_FALSE(model->Solutions().empty()) << extreme << " l/s";
  }
  model->TotalSupply().SetVal(5000);
  // A typed 5000 l/s is clamped at once to the family's maximum of 222.
  EXPECT_EQ(model->TotalSupply().GetVal(), 222) << "the input is clamped to the family's range";
}

TEST_F(SelectionModelTest, ARequirementOutsideTheFamilyRangeIsClampedAndRewritten)
{
  model->AreaPerPerson().SetVal(2); // 5 × 100 ÷ 2 = 250 l/s > 222
  model->CapacityCallBack();
  EXPECT_EQ(model->TotalSupply().GetVal(), 222);
  // The clamped 222 l/s is turned back into an area per person: 5 × 100 ÷ 222 = 2.25, shown as
  // 2.3.
  EXPECT_DOUBLE_EQ(model->AreaPerPerson().GetVal(), 2.3) << "5 × 100 ÷ 222, one decimal";

  model->NumberOfPersonsClick();
  // With the area per person now 2.3, the count becomes 100 ÷ 2.3 = 43.5, shown as 43.
  EXPECT_EQ(model->NumberOfPersons().GetVal(), 43) << "surface ÷ area per person";
  model->NumberOfPersons().SetVal(2);
  model->AirflowPerPerson().SetVal(3);
  model->CapacityCallBack(); // 6 l/s < 28
  EXPECT_EQ(model->TotalSupply().GetVal(), 28);
  // 2 persons × 3 l/s = 6 l/s is raised to the minimum of 28, and the count is rewritten as 28 ÷ 3
  // = 9.3, shown as 9.
  EXPECT_EQ(model->NumberOfPersons().GetVal(), 9) << "28 ÷ 3, rounded";
}

TEST_F(SelectionModelTest, SearchFailuresAreReportedByTheirMessage)
{
  // A supply ESP of zero is refused before any search: message 70, no current unit and no cooling
  // results.
  model->DesignSupplyESP().SetVal(0);
  model->CapacityCallBack();
  EXPECT_TRUE(model->Solutions().empty());
  EXPECT_EQ(MessageNr(), 70) << "supply ESP too small, without a search";
  EXPECT_EQ(model->CurrentBrisa(), nullptr);
  EXPECT_FALSE(model->CoolingResults().bComputed);

  // Restoring a valid ESP and searching again clears that failure first, so the empty list that
  // follows can only come from the F8 filter choice.
  model->DesignSupplyESP().SetVal(150);
  model->CapacityCallBack();
  model->SetSupplyFilter(3); // no unit has an F8 filter and nothing else failed
  EXPECT_TRUE(model->Solutions().empty());
  EXPECT_EQ(MessageNr(), kMsgNoSolution);
}

TEST_F(SelectionModelTest, AFilterChoiceHiddenForTheFamilyDoesNotFilter)
{
  // The F7 choice is made while the Brisa family is active; Dorsa units carry no filter options,
  // so the choice must neither empty the list nor add a filter drop.
  model->SetSupplyFilter(2);
  model->SetFamily(Cls_Brisa::kFamilyDorsa); // Dorsa units have no filter options
  EXPECT_FALSE(model->Solutions().empty());
  EXPECT_EQ(model->SupplyEsp().FilterDrop, 0);
}

TEST_F(SelectionModelTest, InputChecksCorrectTheConditionsBeforeTheirMessage)
{
  // Ambient 25 °C is below the 27 °C room; the check corrects the ambient to 27, reports it and
  // leaves cooling uncomputed for this call.
  model->Cooling().SetAmbient(25, 50, false); // below the room's 27 °C
  model->EfficiencyCallBack();
  EXPECT_EQ(MessageNr(), kMsgCoolingAmbientBelowRoom);
  EXPECT_EQ(model->Cooling().AmbientDBT().GetVal(), 27);
  EXPECT_FALSE(model->CoolingResults().bComputed);
  // Because the input was corrected in place, the same call succeeds on the second attempt.
  model->EfficiencyCallBack();
  EXPECT_EQ(MessageNr(), -1) << "a second attempt passes";

  model->Cooling().RoomHumidity().SetVal(30); // wet bulb above the dry bulb
  model->EfficiencyCallBack();
  EXPECT_EQ(MessageNr(), kMsgWetBulbAboveDryBulb);
}

TEST_F(SelectionModelTest, AResultFailureKeepsTheListAndShowsTheCodesMessage)
{
  // Heating fails on room humidity while cooling succeeds, so the solution list stays, and message
  // 62 carries the limit "80" as its only parameter.
  model->Heating().SetRoom(20, 90, false); // above the unit's 80 %
  model->EfficiencyCallBack();
  EXPECT_FALSE(model->Solutions().empty());
  EXPECT_TRUE(model->CoolingResults().bComputed);
  EXPECT_EQ(model->HeatingResults().nCode, Cls_Brisa::rcRoomRH);
  ASSERT_TRUE(model->Message());
  EXPECT_EQ(model->Message()->nMsgNo, 62);
  EXPECT_EQ(model->Message()->params, (std::vector<std::string>{"80"}));
  // The failed mode keeps its message; the computed one has none.
  ASSERT_TRUE(model->HeatingResults().Message);
  EXPECT_EQ(model->HeatingResults().Message->nMsgNo, 62);
  EXPECT_FALSE(model->CoolingResults().Message);

  // An input check belongs to the mode whose input it corrected.
  model->Heating().SetRoom(20, 50, false);
  model->Cooling().SetAmbient(25, 50, false);
  model->EfficiencyCallBack();
  ASSERT_TRUE(model->CoolingResults().Message);
  EXPECT_EQ(model->CoolingResults().Message->nMsgNo, kMsgCoolingAmbientBelowRoom);
  EXPECT_FALSE(model->HeatingResults().Message);
}

TEST_F(SelectionModelTest, AnInputHeldToItsRangeOrRewrittenIsANoticeUntilTheUserTypesAgain)
{
  // Finds the first notice for the given input key, or nullopt when that input has none.
  auto notice = [this](const std::string& key) -> std::optional<CTInputNotice> {
    for (const CTInputNotice& n : model->Notices())
      if (n.szInput == key)
        return n;
    return std::nullopt;
  };
  EXPECT_TRUE(model->Notices().empty());
  model->TotalSupplyClick(true);
  // 40000 l/s is clamped to 222 and an altitude of 3000 is used as 2000; each notice keeps both
  // the typed and the used value.
  model->TotalSupply().SetTypedVal(40000, 0);
  model->Altitude().SetTypedVal(3000, 0);
  model->CapacityCallBack();
  ASSERT_TRUE(notice("totalSupply"));
  EXPECT_EQ(notice("totalSupply")->Typed, 40000);
  EXPECT_EQ(notice("totalSupply")->Used, 222);
  EXPECT_EQ(notice("altitude")->Used, 2000);
  const CTSelectionMessage message = NoticeMessage(*notice("totalSupply"));
  EXPECT_EQ(message.nMsgNo, kMsgInputLimited);
  // The limited-input message names the input, the typed value and the used value, each with its
  // unit.
  EXPECT_EQ(message.params, (std::vector<std::string>{"Total supply", "40000 l/s", "222 l/s"}));

  // The family's narrower range holds the value the user asked for too.
  model->TotalSupply().SetTypedVal(200, 0);
  model->CapacityCallBack();
  EXPECT_FALSE(notice("totalSupply")) << "typed within the range";
  model->SetFamily(Cls_Brisa::kFamilyDorsa); // 200 … 650 m³/h: at most 180 l/s
  ASSERT_TRUE(notice("totalSupply"));
  EXPECT_EQ(notice("totalSupply")->Typed, 200);
  EXPECT_EQ(model->TotalSupply().GetVal(), 180);
  // The search uses the held value: 180 × 3.6 = 648 m³/h.
  EXPECT_DOUBLE_EQ(model->SupplyAir(), 180 * 3.6) << "the notice names the value the search uses";

  // A requirement the family cannot meet rewrites the area per person, and says so.
  model->TotalSupplyClick(false);
  EXPECT_FALSE(notice("totalSupply"));
  // An area of 2 m² needs 250 l/s, more than Dorsa's 180, so the area per person is rewritten,
  // with reason Requirement and the changed-input message.
  model->AreaPerPerson().SetTypedVal(2, 0); // 250 l/s
  model->CapacityCallBack();
  ASSERT_TRUE(notice("areaPerPerson"));
  EXPECT_EQ(notice("areaPerPerson")->Typed, 2);
  EXPECT_EQ(notice("areaPerPerson")->Reason, TLimitReason::Requirement);
  EXPECT_EQ(NoticeMessage(*notice("areaPerPerson")).nMsgNo, kMsgInputChanged);
}

TEST_F(SelectionModelTest, AFailedCoolingStopsHeatingAndTheHeatingMessageNamesIt)
{
  // A saturated room makes cooling fail; heating is then not computed, and its message wraps the
  // cooling message as its single inner message.
  model->Cooling().SetRoom(27, 27, true); // a saturated room, above the unit's limit
  model->EfficiencyCallBack();
  ASSERT_FALSE(model->CoolingResults().bComputed);
  ASSERT_TRUE(model->CoolingResults().Message);
  const CTModeResults& heating = model->HeatingResults();
  EXPECT_FALSE(heating.bComputed);
  ASSERT_TRUE(heating.Message);
  EXPECT_EQ(heating.Message->nMsgNo, kMsgHeatingNotComputed);
  ASSERT_EQ(heating.Message->inner.size(), 1u);
  EXPECT_EQ(heating.Message->inner.front().nMsgNo, model->CoolingResults().Message->nMsgNo);
  // The cooling text takes the first place of the heating message.
  const auto resolve = [](int nMsgNo, const std::vector<std::string>& params) {
    std::string text = std::to_string(nMsgNo);
    for (const std::string& p : params)
      text += "(" + p + ")";
    return text;
  };
  // The heating text must be its own number followed by the full cooling text as its first
  // parameter.
  EXPECT_EQ(SelectionMessageText(*heating.Message, resolve),
            std::to_string(kMsgHeatingNotComputed) + "(" + resolve(model->CoolingResults().Message->nMsgNo,
                                                                   model->CoolingResults().Message->params) + ")");
}

TEST_F(SelectionModelTest, AFamilyWithoutExhaustLeavesTheExhaustInputsAsTyped)
{
  // The exhaust inputs are typed on the Brisa family; PelmarMF searches the exhaust with the
  // supply's values, and returning to Brisa must bring back 140 Pa and 60 l/s as typed.
  model->DesignSupplyESP().SetTypedVal(120, 0);
  model->DesignExhaustESP().SetTypedVal(140, 0);
  model->TotalExhaustClick(true);
  model->TotalExhaust().SetTypedVal(60, 0);
  model->CapacityCallBack();
  model->SetFamily(Cls_Brisa::kFamilyPelmarMF);
  EXPECT_DOUBLE_EQ(model->ExhaustAir(), model->SupplyAir()) << "searched with the supply's side";
  model->SetFamily(Cls_Brisa::kFamilyBrisa);
  EXPECT_EQ(model->DesignExhaustESP().GetVal(), 140);
  EXPECT_EQ(model->TotalExhaust().GetVal(), 60);
}

TEST_F(SelectionModelTest, EveryErrorCodeHasItsMessage)
{
  // Each of the 23 selection error codes, paired with the message number it must map to.
  const std::pair<int, int> table[] = {{1, 68},  {2, 67},  {3, 46},  {4, 45},  {5, 70},  {6, 69},  {7, 48},
                                       {8, 47},  {9, 62},  {10, 60}, {11, 61}, {12, 59}, {13, 63}, {14, 120},
                                       {15, 44}, {16, 49}, {17, 50}, {18, 53}, {19, 54}, {20, 51}, {21, 71},
                                       {22, 52}, {23, 72}};
  for (const auto& [code, msgNo] : table)
    EXPECT_EQ(SelectionErrorMessageNr(code), msgNo) << code;
  Cls_Brisa& unit = *model->BaseDevices()[0];
  // Code 11 takes two parameters, the temperatures 0 and 40 formatted through the temperature unit
  // and followed by " °C"; codes 17 and 13 take one and two parameters.
  EXPECT_EQ(SelectionErrorMessage(11, &unit, 0).params,
            (std::vector<std::string>{TU_Form::PutFmtDimensionedValue(0, U_Temperature, 0, true) + " °C",
                                      TU_Form::PutFmtDimensionedValue(40, U_Temperature, 0, true) + " °C"}));
  EXPECT_EQ(SelectionErrorMessage(17, &unit, 25).params.size(), 1u);
  EXPECT_EQ(SelectionErrorMessage(13, &unit, 0).params.size(), 2u);
}

TEST_F(SelectionModelTest, TheHeaterCheckRefusesAUserHeaterBelowTheCalculatedOne)
{
  // At -14 °C an inlet heater is needed, so a user heater of 0.001 falls below the calculated one
  // and gives code 22 with message 52; switching to the calculated heater lets heating succeed
  // with a positive heater.
  model->Heating().SetAmbient(-14, 50, false); // needs an inlet heater
  model->Heating().SetInletChoice(TInletChoice::UserDefined);
  model->Heating().InletHeaterInput().SetVal(0.001);
  model->EfficiencyCallBack();
  EXPECT_EQ(model->HeatingResults().nCode, 22);
  EXPECT_EQ(MessageNr(), 52);
  model->Heating().SetInletChoice(TInletChoice::Calculated);
  model->EfficiencyCallBack();
  EXPECT_TRUE(model->HeatingResults().bComputed);
  EXPECT_GT(model->HeatingResults().InletHeater.CalcHeater, 0);
}

TEST_F(SelectionModelTest, OptionListsFollowTheFilterAndPlenumChoices)
{
  // ESPs of 80 Pa, an F7 filter on both sides and a plenum on all sides must leave BR-500 as the
  // current unit before the option lists are filled.
  model->DesignSupplyESP().SetVal(80);
  model->DesignExhaustESP().SetVal(80);
  model->CapacityCallBack();
  model->SetSupplyFilter(2);
  model->SetExhaustFilter(2);
  model->SetPlenum(Cls_Brisa::kPlenumAll);
  ASSERT_NE(model->CurrentBrisa(), nullptr);
  ASSERT_EQ(model->CurrentBrisa()->GetName(), "BR-500");
  model->FillOptions();
  auto find = [](const std::vector<CTOptionRow>& rows, const std::string& name) -> const CTOptionRow* {
    for (const CTOptionRow& row : rows)
      if (row.szName == name)
        return &row;
    return nullptr;
  };
  const CTOptionRow* filter = find(model->UsedOptions(), "FLT-F7");
  ASSERT_NE(filter, nullptr);
  // The F7 filter is counted once per side that uses it, while the unused F6 does not appear at
  // all.
  EXPECT_EQ(filter->nQuantity, 2) << "supply and exhaust";
  EXPECT_EQ(find(model->UsedOptions(), "FLT-F6"), nullptr) << "a filter not chosen is not offered";
  const CTOptionRow* plenum = find(model->UsedOptions(), "PLN-BR-500");
  ASSERT_NE(plenum, nullptr);
  // For all sides, the plenum count is ((2 + 1) div 2) × 2 = 1 × 2 = 2.
  EXPECT_EQ(plenum->nQuantity, 2) << "((2 + 1) div 2) × 2 for all sides";
  EXPECT_EQ(model->CurrentBrisa()->GetUsedOptions().Count(), static_cast<int>(model->UsedOptions().size()));
  // Row 0 is a standard option and cannot be deselected; the refusal sets
  // kMsgCannotDeselectStandard.
  EXPECT_FALSE(model->DeselectOption(0));
  EXPECT_EQ(MessageNr(), kMsgCannotDeselectStandard);
}

// The pages and the report name an option used more than once with its
// count, one used once by its name alone.
TEST_F(SelectionModelTest, AnOptionUsedMoreThanOnceIsNamedWithItsCount)
{
  model->DesignSupplyESP().SetVal(80);
  model->DesignExhaustESP().SetVal(80);
  model->CapacityCallBack();
  model->SetSupplyFilter(2);
  // With F7 on both sides the view shows "FLT-F7 × 2"; with no exhaust filter, F7 is used once and
  // shown by its plain name alone.
  for (const auto& [exhaustFilter, name] : {std::pair{2, "FLT-F7 × 2"}, {0, "FLT-F7"}}) {
    model->SetExhaustFilter(exhaustFilter);
    ASSERT_NE(model->CurrentBrisa(), nullptr);
    model->FillOptions();
    const std::vector<CTViewOption> options = CTSelectionView(*model).UsedOptions();
    const auto filter = std::find_if(options.begin(), options.end(),
                                     [](const CTViewOption& o) { return o.szPlainName == "FLT-F7"; });
    ASSERT_NE(filter, options.end()) << name;
    EXPECT_EQ(filter->szName, name);
  }
}

} // namespace
} // namespace aw
