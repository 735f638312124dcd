// A selection kept as a project and reopened gives what was saved, and the
// results of a selection depend on its inputs only, never on what was
// computed before.

#include "EngineCatalogue.h"

#include "engine/SelectionModel.h"
#include "engine/SelectionProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>

namespace aw {
namespace {

// Everything the pages show of a selection, to full precision.
std::string Fingerprint(CTSelectionModel& m)
{
  // Seventeen significant digits are enough to tell any two different doubles apart, so two equal
  // fingerprints mean every value shown is exactly equal, not just equal after rounding.
  std::ostringstream out;
  out.precision(17);
  // A model with no message writes 0 in its place, so "no message" and a real message number stay
  // distinct.
  out << "family " << m.Family() << " supply " << m.TotalSupply().GetVal() << " exhaust " << m.TotalExhaust().GetVal()
      << " message " << (m.Message() ? m.Message()->nMsgNo : 0) << '\n';
  for (const CTSolutionRow& row : m.SolutionRows())
    out << row.szUnit << '/' << row.szSupplySpeed << '/' << row.szExhaustSpeed << ' ' << row.SelKey << '\n';
  // A model with no current unit writes "-" instead of a name.
  out << "picked " << m.SelectedRow() << ' ' << (m.CurrentBrisa() ? m.CurrentBrisa()->GetQualifiedName() : "-") << '\n';
  // Cooling is always written before heating, so results swapped between the two modes change the
  // fingerprint.
  for (const CTModeResults* r : {&m.CoolingResults(), &m.HeatingResults()}) {
    out << r->bComputed << ' ' << r->nCode << ' ' << r->TotalCap << ' ' << r->SensibleCap << ' ' << r->HeatCap << ' '
        << r->TemperatureEff << ' ' << r->EnthalpyEff << ' ' << r->LatentSavings << ' ' << r->SensibleSavings << ' '
        << r->SupplyTemp << ' ' << r->Humidification << ' ' << r->AmbientLimit << ' ' << r->InletHeater.UserHeater
        << ' ' << r->InletHeater.CalcHeater << ' ' << r->SupplyHeater.UserHeater << ' ' << r->SupplyHeater.CalcHeater;
    // The five psychrometric states of each mode are written as dry bulb, then absolute humidity.
    for (const RepPsychroPoint* p : {&r->States.RA, &r->States.OA, &r->States.SA, &r->States.VI, &r->States.VO})
      out << ' ' << p->DBT << ' ' << p->AH;
    out << '\n';
  }
  // The option list is filled here, before UsedOptions is read, so the options appear even when a
  // setup never filled them. This call is why the model is taken by non-const reference.
  m.FillOptions();
  for (const CTOptionRow& row : m.UsedOptions())
    out << "option " << row.szName << " x" << row.nQuantity << '\n';
  return out.str();
}

// Each test gets its own catalogue built from the small unit set, so a test cannot see the models
// or state of another.
class SelectionProjectTest : public ::testing::Test
{
protected:
  test::EngineCatalogue db{test::BuildCatalogue(test::SmallCatalogueUnits())};
  // An ASSERT in SetUp stops the test body from running when the catalogue could not be connected.
  void SetUp() override { ASSERT_TRUE(db.Connected()); }

  // Saves the model's selection, reads it back as a file would be, and opens it in a fresh model.
  std::unique_ptr<CTSelectionModel> Reopened(CTSelectionModel& saved)
  {
    // ProjectOfSelection gives an empty optional when there is nothing to write, as when no unit
    // is picked.
    const std::optional<CTBrisaProjectData> data = ProjectOfSelection(saved);
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros can only be used in functions
    // that return void.
    EXPECT_TRUE(data);
    CTBrisaProjectData read;
    // The project is encoded and decoded again, and only the decoded copy is applied. Anything the
    // encoding loses or changes therefore shows up in the reopened model.
    EXPECT_TRUE(CTBrisaProjectIO::DecodeProjectData(CTBrisaProjectIO::EncodeProjectData(*data),
                                                    CTBrisaProjectIO::CatalogueOptions(&db.factory), read));
    // The new model shares only the factory with the saved one, so every value it has must come
    // from the project.
    auto reopened = std::make_unique<CTSelectionModel>(&db.factory);
    ApplyProject(*reopened, read);
    return reopened;
  }
};

// Each case sets inputs on a model, takes its fingerprint, sends it through a save, encode, decode
// and open cycle, and expects the same fingerprint back.
TEST_F(SelectionProjectTest, AReopenedProjectGivesTheResultsThatWereSaved)
{
  using Setup = std::function<void(CTSelectionModel&)>;
  struct Case
  {
    const char* what;
    Setup setup;
  };
  const Case cases[] = {
    {"defaults", [](CTSelectionModel&) {}},
    {"persons", [](CTSelectionModel& m) {
       // Switching to persons mode and then calling CapacityCallBack makes the new requirement
       // take effect before saving.
       m.SetRequirementMode(CTSelectionModel::TRequirement::NumberOfPersons);
       m.NumberOfPersons().SetVal(30);
       m.CapacityCallBack();
     }},
    {"total supply and exhaust in CFM", [](CTSelectionModel& m) {
       m.SetTotalSupply(100);
       // Typing the value in airflow unit index 1, instead of setting it directly, means the
       // reopened model must give back the converted value exactly.
       m.TotalSupply().SetTypedVal(301, 1);
       m.SetTotalExhaust(150);
     }},
    {"filters, plenum, upside down", [](CTSelectionModel& m) {
       m.SetSupplyFilter(1);
       m.SetExhaustFilter(2);
       m.SetPlenum(Cls_Brisa::kPlenumAll);
       m.SetUpsideDown(true);
     }},
    {"user heaters and supply temperature", [](CTSelectionModel& m) {
       m.Heating().AmbientDBT().SetVal(-15);
       m.Heating().InletHeaterInput().SetVal(3.25);
       // The heater value is set before the choice is switched to user-defined, so the choice
       // takes effect with its input already set.
       m.Heating().SetInletChoice(TInletChoice::UserDefined);
       m.Heating().SetSupplyTempTicked(true);
       m.Heating().SupplyTempInput().SetVal(24);
       m.Heating().SupplyHeaterInput().SetVal(1.5);
       m.Heating().SetSupplyChoice(TSupplyChoice::UserDefined);
       // EfficiencyCallBack recomputes the heating results from the inputs changed above.
       m.EfficiencyCallBack();
     }},
    {"calculated heater fitted to the option", [](CTSelectionModel& m) {
       // With -15 and no user heater, a heater is calculated and, as ResultsDependOnTheInputsOnly
       // shows, the fitting 2 kW option is taken.
       m.Heating().AmbientDBT().SetVal(-15);
       m.EfficiencyCallBack();
     }},
    {"the heater option chosen", [](CTSelectionModel& m) {
       m.Heating().SetHeaterOption(0);
       m.EfficiencyCallBack();
     }},
    {"second solution, altitude, relative humidity", [](CTSelectionModel& m) {
       m.Altitude().SetVal(800);
       // Passing false changes the room humidity input from wet bulb to relative humidity, which
       // the next line then sets.
       m.Cooling().SetRoomWetBulb(false, m.Air());
       m.Cooling().RoomHumidity().SetVal(55);
       m.AltitudeCallBack();
       // The pick comes after AltitudeCallBack, so the project stores the second row of the
       // recalculated solution list.
       m.Pick(1);
     }},
    {"an option selected", [](CTSelectionModel& m) {
       m.FillOptions();
       // This guard keeps the case running when the catalogue offers no options.
       if (!m.AvailOptions().empty())
         m.SelectOption(0);
     }},
    {"Dorsa", [](CTSelectionModel& m) { m.SetFamily(Cls_Brisa::kFamilyDorsa); }},
    {"Pelmar-MF with its discharges", [](CTSelectionModel& m) {
       m.SetFamily(Cls_Brisa::kFamilyPelmarMF);
       // The cooling and heating discharges are given different values, so a swap between them
       // would show.
       m.Cooling().Discharge().SetVal(15.5);
       m.Heating().Discharge().SetVal(23);
       m.EfficiencyCallBack();
     }},
  };
  // Each case builds its own model, so nothing computed in one case can reach the next.
  for (const Case& c : cases) {
    CTSelectionModel saved(&db.factory);
    c.setup(saved);
    // A setup that leaves no unit picked stops the test here, since such a model cannot be saved.
    ASSERT_TRUE(saved.CurrentBrisa()) << c.what;
    const std::string before = Fingerprint(saved);
    std::unique_ptr<CTSelectionModel> reopened = Reopened(saved);
    EXPECT_EQ(Fingerprint(*reopened), before) << c.what;
  }
}

// Saved again, a project writes back each value where it was read, the
// discharges too, which a family without one keeps as they were stored.
// Cooling and heating values and supply and exhaust values differ, so that
// a swap shows.
TEST_F(SelectionProjectTest, AProjectSavedAgainIsWrittenAsItWasRead)
{
  CTSelectionModel m(&db.factory);
  m.SetTotalSupply(100);
  m.SetTotalExhaust(80);
  m.SetSupplyFilter(1);
  m.SetExhaustFilter(2);
  std::optional<CTBrisaProjectData> data = ProjectOfSelection(m);
  ASSERT_TRUE(data);
  // The discharges are written into the project data directly, not through the model.
  data->v_intfV0.v_coolingData.v_discharge = 16.5;
  data->v_intfV0.v_heatingData.v_discharge = 26.5;
  CTSelectionModel reopened(&db.factory);
  ApplyProject(reopened, *data);
  const std::optional<CTBrisaProjectData> again = ProjectOfSelection(reopened);
  ASSERT_TRUE(again);
  // The heating discharge is checked on its own, so a failure names that field before the whole
  // encodings are compared.
  EXPECT_EQ(again->v_intfV0.v_heatingData.v_discharge, 26.5);
  // Comparing the encoded forms compares every stored field at once.
  EXPECT_EQ(CTBrisaProjectIO::EncodeProjectData(*again), CTBrisaProjectIO::EncodeProjectData(*data));
}

TEST_F(SelectionProjectTest, SavingInPersonsModeStoresTheOtherModeAsAbsent)
{
  CTSelectionModel m(&db.factory);
  m.SetRequirementMode(CTSelectionModel::TRequirement::NumberOfPersons);
  const std::optional<CTBrisaProjectData> data = ProjectOfSelection(m);
  ASSERT_TRUE(data);
  // In persons mode, the area per person, room surface and total supply are stored as
  // kProjectNoValue, while the person count keeps its value.
  EXPECT_EQ(data->v_intfV0.v_areaPerPerson, kProjectNoValue);
  EXPECT_EQ(data->v_intfV0.v_roomSurface, kProjectNoValue);
  EXPECT_EQ(data->v_intfV0.v_totalSupply, kProjectNoValue);
  EXPECT_EQ(data->v_intfV0.v_nrOfPersons, m.NumberOfPersons().GetVal());
  m.SetPlenum(Cls_Brisa::kPlenumAll); // the plenum option counts 2
  const std::optional<CTBrisaProjectData> withPlenum = ProjectOfSelection(m);
  ASSERT_TRUE(withPlenum && !withPlenum->v_options.empty());
  // Every stored option records 1 as its number selected, even where the page shows a quantity of
  // 2.
  for (const CTBrisaProjectSelOption& option : withPlenum->v_options)
    EXPECT_EQ(option.v_nbSelected, 1) << "whatever the quantity shown";

  // The first project, saved without the plenum, is opened to check that the requirement mode
  // comes back.
  CTSelectionModel reopened(&db.factory);
  ApplyProject(reopened, *data);
  EXPECT_EQ(reopened.Requirement(), CTSelectionModel::TRequirement::NumberOfPersons);

  CTSelectionModel empty(&db.factory);
  // With the design supply ESP at 0, no unit is picked after the capacity callback, and the model
  // gives no project.
  empty.DesignSupplyESP().SetVal(0);
  empty.CapacityCallBack();
  EXPECT_FALSE(ProjectOfSelection(empty)) << "no unit picked: message 57, nothing to write";
}

TEST_F(SelectionProjectTest, AUnitNoLongerOfferedLeavesTheFirstRowPicked)
{
  CTSelectionModel m(&db.factory);
  // This dereference relies on a default model always giving a project.
  CTBrisaProjectData data = *ProjectOfSelection(m);
  data.v_intfV0.v_brisaObjID = 9999;
  data.v_intfV0.v_family = 77; // a family the catalogue lacks
  CTSelectionModel reopened(&db.factory);
  ApplyProject(reopened, data);
  // A family the catalogue lacks gives an empty solution list.
  EXPECT_TRUE(reopened.Solutions().empty());
  // The same model is opened again with family 0 and the unknown object ID still in place;
  // solutions are listed, and the first row is picked.
  data.v_intfV0.v_family = 0;
  ApplyProject(reopened, data);
  EXPECT_EQ(reopened.SelectedRow(), 0);
}

// The engineer is told when the stored unit is not the one picked: by name
// when the catalogue still has it, by its numbers when it has not.
TEST_F(SelectionProjectTest, AStoredUnitThatIsNotPickedIsNamedInANotice)
{
  CTSelectionModel m(&db.factory);
  // Picking row 1 makes a restored pick different from the fallback to row 0.
  m.Pick(1);
  const CTBrisaProjectData saved = *ProjectOfSelection(m);
  // The name is read before any damage is applied. It is the parameter expected in the speed-gone
  // notice.
  const std::string szName = m.CurrentBrisa()->GetName();
  // The IDs are turned into strings because the notice parameters are compared as strings. The
  // unit-gone notice expects the class ID, then "9999".
  const auto objID = std::to_string(saved.v_intfV0.v_brisaObjID), clsID = std::to_string(saved.v_intfV0.v_brisaClsID);
  struct Case
  {
    const char* szWhat;
    std::function<void(CTBrisaProjectData&)> damage;
    int nMsgNo; // 0: no notice
    std::vector<std::string> params;
  };
  const Case cases[] = {
    {"as saved", [](CTBrisaProjectData&) {}, 0, {}},
    {"speed gone", [](CTBrisaProjectData& d) { d.v_intfV0.v_supplySpeedId = 9999; }, kMsgProjectUnitNotOffered, {szName}},
    {"unit gone", [](CTBrisaProjectData& d) { d.v_intfV0.v_brisaObjID = 9999; }, kMsgProjectUnitNotInCatalogue,
     {clsID, "9999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szWhat);
    // Each case damages its own copy, so the changes from one case do not pile up in the next.
    CTBrisaProjectData data = saved;
    c.damage(data);
    CTSelectionModel reopened(&db.factory);
    ApplyProject(reopened, data);
    if (c.nMsgNo == 0) {
      EXPECT_FALSE(reopened.ProjectNotice());
      // With no notice, the stored pick of row 1 comes back.
      EXPECT_EQ(reopened.SelectedRow(), 1);
      continue;
    }
    ASSERT_TRUE(reopened.ProjectNotice());
    EXPECT_EQ(reopened.ProjectNotice()->nMsgNo, c.nMsgNo);
    EXPECT_EQ(reopened.ProjectNotice()->params, c.params);
    // With a notice, the model falls back to the first row.
    EXPECT_EQ(reopened.SelectedRow(), 0);
    reopened.Pick(1); // the engineer's own pick ends what the notice said
    EXPECT_FALSE(reopened.ProjectNotice());
  }
}

TEST_F(SelectionProjectTest, ResultsDependOnTheInputsOnly)
{
  CTSelectionModel m(&db.factory);
  m.Heating().AmbientDBT().SetVal(-15); // a calculated inlet heater, below the 2 kW option
  m.EfficiencyCallBack();
  // The calculated inlet heater must lie between 0 and 2 kW for the 2 kW option to be the fitting
  // one.
  ASSERT_GT(m.HeatingResults().InletHeater.CalcHeater, 0);
  ASSERT_LE(m.HeatingResults().InletHeater.CalcHeater, 2);
  EXPECT_EQ(m.Heating().EffectiveInletChoice(), TInletChoice::Option) << "the fitting option is taken";
  EXPECT_EQ(m.HeatingResults().InletHeater.UserHeater, 2);
  // This fingerprint is the reference that every later history of calls must reproduce.
  const std::string first = Fingerprint(m);

  // Running the selection again must give the same results.
  m.SelectDevices();
  EXPECT_EQ(Fingerprint(m), first) << "computed twice";
  m.SetMaxSpeed(m.MaxSpeed()); // the list is unchanged
  EXPECT_EQ(Fingerprint(m), first);
  // Picking away and back to row 0 must not leave anything from row 1 behind.
  m.Pick(1);
  m.Pick(0);
  EXPECT_EQ(Fingerprint(m), first) << "after another pick";

  // The second model makes the same input changes in a different order, with a pick before and
  // after them.
  CTSelectionModel fresh(&db.factory);
  fresh.Pick(1);
  fresh.Heating().AmbientDBT().SetVal(-15);
  fresh.EfficiencyCallBack();
  fresh.Pick(0);
  EXPECT_EQ(Fingerprint(fresh), first) << "another history, the same inputs";

  // A user inlet heater is kept through every recalculation, so that one
  // below the calculated heater is reported.
  m.Heating().InletHeaterInput().SetVal(0.001);
  m.Heating().SetInletChoice(TInletChoice::UserDefined);
  m.EfficiencyCallBack();
  // The user choice must survive both the efficiency callback and a fresh device selection.
  m.SelectDevices();
  EXPECT_EQ(m.Heating().InletChoice(), TInletChoice::UserDefined);
  // The expected result code for a user heater below the calculated one is 22.
  EXPECT_EQ(m.HeatingResults().nCode, 22);
}

TEST_F(SelectionProjectTest, ATypedValueIsComputedAsTyped)
{
  CTSelectionModel m(&db.factory);
  m.SetTotalSupply(100);
  // The units are reset and the imperial units added, so CFM is the last airflow unit.
  TU_Form::InitializeUnits();
  TU_Form::AddImperialUnits();
  const int index = TU_Form::DimensionCount(U_Airflow) - 1; // CFM, added last
  ASSERT_EQ(TU_Form::GetSpecificString(U_Airflow, index), "CFM");
  // One CFM in l/s is the width of one typed step, used below to bound the clamped value.
  const double cfm = TU_Form::ConvertValue(1, U_Airflow, index, 0, true); // l/s
  const double typed = TU_Form::ConvertValue(200, U_Airflow, index, 0, true);
  m.TotalSupply().SetTypedVal(200, index);
  EXPECT_EQ(m.TotalSupply().GetVal(), typed) << "94.4 l/s, not rounded again to 94 l/s";
  // 200.04 gives the same value as 200, so the typed value is rounded to a whole CFM before it is
  // converted.
  m.TotalSupply().SetTypedVal(200.04, index);
  EXPECT_EQ(m.TotalSupply().GetVal(), typed) << "whole CFM";
  m.TotalSupply().SetTypedVal(1e6, index);
  EXPECT_LE(m.TotalSupply().GetVal(), m.TotalSupply().GetMaxVal()) << "clamped to a step inside the range";
  // The clamped value lies within one CFM step below the maximum.
  EXPECT_GT(m.TotalSupply().GetVal(), m.TotalSupply().GetMaxVal() - cfm);
  // The units are reset so that later tests do not start with the imperial units or a changed
  // index.
  TU_Form::InitializeUnits();
}

TEST_F(SelectionProjectTest, AnEspIsRoundedOnceInEachPressureUnitAndComesBackInItsOwn)
{
  TU_Form::InitializeUnits();
  TU_Form::AddImperialUnits();
  // These are the positions of the pressure units in the table after AddImperialUnits, and the
  // next line checks the last one.
  constexpr int kPa = 0, kMbar = 1, kMmH2O = 2, kInH2O = 3;
  ASSERT_EQ(TU_Form::GetSpecificString(U_Pressure, kInH2O), "inH2O");
  // The lambda converts a value shown in the given unit to Pa.
  const auto pa = [](double shown, int unit) { return TU_Form::ConvertValue(shown, U_Pressure, unit, 0, true); };
  const struct
  {
    const char* szCase;
    std::optional<std::pair<double, int>> typed; // else the initial 150 Pa
    std::vector<std::pair<int, double>> steps;   // unit, then the value in effect (Pa)
  } cases[] = {
    {"whole inH2O would give 249 Pa", {}, {{kInH2O, pa(0.60, kInH2O)}, {kPa, 150}}},
    {"whole mbar would give 200 Pa", {}, {{kMbar, 150}, {kPa, 150}}},
    {"each unit from the value set", {}, {{kInH2O, pa(0.60, kInH2O)}, {kMmH2O, pa(15.3, kMmH2O)}, {kPa, 150}}},
    {"typed in inH2O", std::pair{0.75, kInH2O}, {{kPa, 186.8}, {kInH2O, pa(0.75, kInH2O)}}},
  };
  for (const auto& c : cases) {
    // The unit is reset to Pa before each model is built, so the initial 150 is read in Pa.
    TU_Form::SetNewIndex(U_Pressure, kPa, false);
    CTSelectionModel m(&db.factory);
    ASSERT_EQ(m.DesignSupplyESP().GetVal(), 150) << c.szCase;
    if (c.typed) {
      TU_Form::SetNewIndex(U_Pressure, c.typed->second, false);
      // PressureUnitChanged must follow each SetNewIndex so that the model rounds the value again
      // for the new unit.
      m.PressureUnitChanged();
      m.DesignSupplyESP().SetTypedVal(c.typed->first, c.typed->second);
    }
    for (const auto& [unit, expected] : c.steps) {
      TU_Form::SetNewIndex(U_Pressure, unit, false);
      m.PressureUnitChanged();
      EXPECT_DOUBLE_EQ(m.DesignSupplyESP().GetVal(), expected) << c.szCase << ", unit " << unit;
      // The exhaust ESP is expected to follow the same steps only when nothing was typed. When a
      // value was typed into the supply, the check compares the exhaust with itself.
      EXPECT_EQ(m.DesignExhaustESP().GetVal(), c.typed ? m.DesignExhaustESP().GetVal() : expected) << c.szCase;
    }
  }
  TU_Form::InitializeUnits();
}

TEST_F(SelectionProjectTest, TheMaximumSpeedIsKeptByNameAcrossFamilies)
{
  CTSelectionModel m(&db.factory);
  m.SetMaxSpeedName("Medium");
  EXPECT_EQ(m.MaxSpeedName(), "Medium");
  // Switching to Pelmar-MF and back must keep the speed chosen by name and raise no message.
  m.SetFamily(Cls_Brisa::kFamilyPelmarMF);
  m.SetFamily(Cls_Brisa::kFamilyBrisa);
  EXPECT_EQ(m.MaxSpeedName(), "Medium");
  EXPECT_FALSE(m.Message());

  CTSelectionModel top(&db.factory);
  top.SetMaxSpeedName("Turbo"); // no family has it: the highest speed type
  // A name that no family has falls back to the highest speed type, named "High" here.
  EXPECT_EQ(top.MaxSpeedName(), "High");
}

TEST_F(SelectionProjectTest, PelmarMFShowsTheSupplyTemperatureReached)
{
  CTSelectionModel m(&db.factory);
  m.SetFamily(Cls_Brisa::kFamilyPelmarMF);
  for (const CTModeResults* r : {&m.CoolingResults(), &m.HeatingResults()}) {
    ASSERT_TRUE(r->bComputed);
    // For Pelmar-MF, the supply temperature shown is the dry bulb of the supply air state, in both
    // modes.
    EXPECT_EQ(r->SupplyTemp, r->States.SA.DBT);
  }
  // The discharge held by the supply temperature does not tick the hidden box.
  const std::optional<CTBrisaProjectData> data = ProjectOfSelection(m);
  ASSERT_TRUE(data);
  // The heating discharge is stored in the user supply temperature field.
  EXPECT_EQ(data->v_intfV0.v_heatingData.v_userSupplyTemp, m.Heating().Discharge().GetVal());
  CTSelectionModel reopened(&db.factory);
  ApplyProject(reopened, *data);
  EXPECT_FALSE(reopened.Heating().SupplyTempTicked());
  reopened.SetFamily(Cls_Brisa::kFamilyBrisa);
  // After switching to Brisa, the stored discharge does not become a Brisa supply temperature.
  EXPECT_EQ(reopened.Heating().GetSelection(reopened.Air()).UserSupplyTemp, kNoValue);
}

// A project opened with another family: the stored values reach only the
// inputs that family has. A Pelmar-MF project stores its heating discharge as
// the supply temperature, which is no Brisa supply temperature: opened as
// Brisa it gives what a fresh Brisa selection with the same inputs gives.
TEST_F(SelectionProjectTest, AProjectOpenedAsAnotherFamilyKeepsOnlyThatFamilysInputs)
{
  // Both models get their inputs from the same lambda, so only the family and the discharge can
  // differ between them.
  const auto inputs = [](CTSelectionModel& m) {
    m.SetTotalSupply(100);
    m.Heating().AmbientDBT().SetVal(-5);
    m.EfficiencyCallBack();
  };
  CTSelectionModel pelmar(&db.factory);
  pelmar.SetFamily(Cls_Brisa::kFamilyPelmarMF);
  inputs(pelmar);
  pelmar.Heating().Discharge().SetVal(26);
  pelmar.EfficiencyCallBack();
  const std::optional<CTBrisaProjectData> data = ProjectOfSelection(pelmar);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->v_intfV0.v_heatingData.v_userSupplyTemp, 26);

  CTSelectionModel reopened(&db.factory);
  // The family argument opens the Pelmar-MF project as Brisa.
  ApplyProject(reopened, *data, {}, Cls_Brisa::kFamilyBrisa);
  CTSelectionModel fresh(&db.factory);
  fresh.SetFamily(Cls_Brisa::kFamilyBrisa);
  inputs(fresh);
  ASSERT_EQ(reopened.Family(), Cls_Brisa::kFamilyBrisa);
  EXPECT_FALSE(reopened.Heating().SupplyTempTicked());
  // No supply heater is calculated, because the stored 26 is not taken as a supply temperature.
  EXPECT_EQ(reopened.HeatingResults().SupplyHeater.CalcHeater, 0);
  EXPECT_EQ(Fingerprint(reopened), Fingerprint(fresh));

  // Opened as its own family, the discharge is the discharge again.
  CTSelectionModel own(&db.factory);
  // Opened as Pelmar-MF, the stored 26 returns to the heating discharge.
  ApplyProject(own, *data, {}, Cls_Brisa::kFamilyPelmarMF);
  EXPECT_EQ(own.Heating().Discharge().GetVal(), 26);
}

} // namespace
} // namespace aw
