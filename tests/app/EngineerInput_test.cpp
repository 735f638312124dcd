// What the engineer typed stays unless a notice says why: the wheel over an
// input that has no focus, a family or tick passed through, an emptied or
// unreadable field, open and save without a change, a pressure unit
// change; a failed cooling named on the heating panel; undo and redo.

#include "app/DlgSelect.h"
#include "app/ExplainWindow.h"
#include "app/ResultPanels.h"
#include "app/ResultsPage.h"
#include "app/SelectionPage.h"
#include "app/TempConditionsPanel.h"
#include "app/UnitTextScroll.h"
#include "engine/SelectionMessages.h"
#include "engine/SelectionModel.h"
#include "engine/SelectionProject.h"
#include "i18n/BaseMsgMan.h"

#include "RecordingPrompts.h"
#include "TestApplication.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace aw::app {
namespace {

class EngineerInputTest : public ::testing::Test
{
protected:
  // Startup runs before every test, and the questions it recorded are cleared afterwards, so tests
  // that count prompts (none on the wheel, exactly one for the report) see only their own.
  EngineerInputTest()
  {
    v_window.RunStartup();
    v_prompts.questions.clear();
  }
  // Runs after every test, including the one that switches the pressure unit through
  // TU_Form::SetNewIndex, so the next fixture builds its window on TU_Form's initialized units
  // rather than on a unit a previous test picked.
  ~EngineerInputTest() override { TU_Form::InitializeUnits(); }

  TFraSelectionPage& Page() { return *v_window.SelectionPage(); }
  CTSelectionModel& Model() { return *v_window.Model(); }
  // The field is dereferenced without a check, so a name the page does not know crashes the test
  // instead of failing it.
  TFrm_UnitTextScroll& Field(const char* name) { return *Page().Field(name); }

  // Sets the text, then the modified flag, because QLineEdit::setText clears that flag; then emits
  // editingFinished itself, as leaving the field would, so the field's own handler reads and
  // applies the text.
  static void Type(TFrm_UnitTextScroll& field, const QString& text)
  {
    field.Edit()->setText(text);
    field.Edit()->setModified(true);
    emit field.Edit()->editingFinished();
  }
  // Keys as the keyboard sends them, then the field is left.
  static void KeyIn(TFrm_UnitTextScroll& field, const QString& keys)
  {
    // Unlike Type, the characters go through the line edit's own key handling one by one
    // (Key_unknown with the character as text), so whatever it does with each key applies before
    // the field is left.
    field.Edit()->clear();
    for (const QChar c : keys) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(field.Edit(), &press);
    }
    emit field.Edit()->editingFinished();
  }
  // An ASSERT in a void helper only returns from the helper; the calling test carries on, with the
  // failure recorded.
  void Click(const char* name)
  {
    auto* button = Page().findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    button->click();
  }
  // Setting the index emits the change as a user's pick would; choosing the family that is already
  // current emits nothing.
  void ChooseFamily(const QString& name)
  {
    const int index = Page().Family()->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    Page().Family()->setCurrentIndex(index);
  }
  // Empty both when the field has no notice label and when its label is hidden within the page, so
  // a note that was ended and hidden counts as none.
  QString Note(const char* field)
  {
    QLabel* label = Page().NoticeLabel(&Field(field));
    return label && label->isVisibleTo(&Page()) ? label->text() : QString();
  }
  // The project record of the selection shown and its headline results.
  std::string Snapshot()
  {
    // Without a project for the shown selection only the results part after " | " is written, so
    // two such states still compare by their results alone.
    std::string text;
    if (const std::optional<CTBrisaProjectData> data = ProjectOfSelection(Model())) {
      const auto& v = data->v_intfV0;
      // std::to_string writes six decimals, so a change of one millionth in any of these inputs
      // changes the snapshot.
      for (double value : {v.v_altitude, v.v_airflowPerPerson, v.v_roomSurface, v.v_areaPerPerson, v.v_nrOfPersons,
                           v.v_totalSupply, v.v_totalExhaust, v.v_designSupplyESP, v.v_designExhaustESP,
                           v.v_coolingData.v_indoorDBT, v.v_coolingData.v_ambientRH, v.v_heatingData.v_ambientDBT})
        text += std::to_string(value) + " ";
      text += std::to_string(v.v_family) + " " + std::to_string(v.v_brisaObjID) + " " +
              std::to_string(v.v_supplySpeedId) + " " + std::to_string(v.v_highEffFilterSupply) + " " +
              std::to_string(data->v_intfV1.v_plenumSelected);
    }
    // Cooling temperature efficiency, heating capacity and supply air are read from the model each
    // time, so a recomputation that differs shows here.
    text += " | " + std::to_string(Model().CoolingResults().TemperatureEff) + " " +
            std::to_string(Model().HeatingResults().HeatCap) + " " + std::to_string(Model().SupplyAir());
    return text;
  }
  // Returns null for an unknown name; callers trigger the action without a check.
  QAction* Command(const char* name) { return v_window.findChild<QAction*>(QString::fromLatin1(name)); }

  // Members are built in this order: the application before any widget, then the recording
  // prompts, which v_scoped installs before the window exists; destruction runs in reverse, so the
  // window goes before the prompts are uninstalled.
  QApplication& v_application = test::TestApplication();
  test::RecordingPrompts v_prompts;
  ScopedUserPrompts v_scoped{v_prompts};
  TDlgSelect v_window;
};

TEST_F(EngineerInputTest, TheWheelOverAnInputWithoutFocusChangesNothing)
{
  const std::string before = Snapshot();
  // Only combo boxes with more than one item go in, since a single item could not change under the
  // wheel anyway.
  std::vector<QWidget*> targets;
  for (QComboBox* box : Page().findChildren<QComboBox*>())
    if (box->count() > 1)
      targets.push_back(box);
  // For the unit fields the target is their scroll bar, whose value stands for the field's step
  // position.
  for (TFrm_UnitTextScroll* field : Page().findChildren<TFrm_UnitTextScroll*>())
    targets.push_back(field->ScrollBar());
  // Guards against the lookups finding nearly nothing, which would let the test pass trivially.
  ASSERT_GT(targets.size(), 15u);
  for (QWidget* target : targets) {
    SCOPED_TRACE(target->objectName().toStdString() + " in " + target->parentWidget()->objectName().toStdString());
    const auto* box = qobject_cast<QComboBox*>(target);
    const int index = box ? box->currentIndex() : static_cast<QScrollBar*>(target)->value();
    // 120 is one notch of angle delta; one notch down then one up checks both directions.
    for (const int delta : {-120, 120}) {
      // The event sits at local point (5, 5), with no pixel delta, no buttons or modifiers, and no
      // inverted scrolling.
      QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(target, &wheel);
    }
    EXPECT_EQ(box ? box->currentIndex() : static_cast<QScrollBar*>(target)->value(), index);
  }
  // Besides the widgets' own positions, nothing in the project or the results may have moved.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(v_prompts.questions.empty()) << "no error dialog";
}

TEST_F(EngineerInputTest, PassingThroughAnotherFamilyOrATickKeepsWhatWasTyped)
{
  Type(Field("Frm_DesignSupplyESP"), QStringLiteral("120"));
  Type(Field("Frm_DesignExhaustESP"), QStringLiteral("140"));
  Type(Field("Frm_Airflow"), QStringLiteral("8"));
  // Read after the ESPs were typed, so it is the resistance derived from the engineer's 140.
  const double resistance = Model().ExhaustEsp().AdditionalResistance;
  // A detour through another family and back must not replace the typed exhaust ESP with a family
  // default.
  ChooseFamily(QStringLiteral("Pelmar-MF"));
  ChooseFamily(QStringLiteral("Brisa"));
  EXPECT_EQ(Model().DesignExhaustESP().GetVal(), 140);
  // The field shows the kept value with one decimal, 140 as "140.0".
  EXPECT_EQ(Field("Frm_DesignExhaustESP").Text(), QStringLiteral("140.0"));
  EXPECT_DOUBLE_EQ(Model().ExhaustEsp().AdditionalResistance, resistance);

  // Switching to a person count basis, then ticking a total and unticking it, must restore both
  // the airflow per person of 8 and the 25 persons.
  Click("RB_NumberOfPersons");
  Type(Field("Frm_NumberOfPersons"), QStringLiteral("25"));
  Click("Chk_TotalSupply");
  Type(Field("Frm_TotalSupply"), QStringLiteral("150"));
  Click("Chk_TotalSupply"); // unticked: the per-person basis comes back
  EXPECT_EQ(Model().AirflowPerPerson().GetVal(), 8);
  EXPECT_EQ(Model().NumberOfPersons().GetVal(), 25);
  EXPECT_EQ(Field("Frm_NumberOfPersons").Text(), QStringLiteral("25"));
  Click("Chk_TotalSupply"); // ticked again: the typed total comes back
  EXPECT_EQ(Model().TotalSupply().GetVal(), 150);
  // None of these passes through may leave a notice behind.
  EXPECT_TRUE(Model().Notices().empty());
}

TEST_F(EngineerInputTest, AnEmptiedOrUnreadableFieldGetsItsValueBackAndSaysSo)
{
  Type(Field("Frm_Altitude"), QStringLiteral("500"));
  Type(*Page().CoolConditions()->RoomDBT(), QStringLiteral("26"));
  // Each case gives the field, what is typed, the value the field must keep and the message number
  // its note must use.
  const struct
  {
    TFrm_UnitTextScroll* field;
    QString typed;
    double kept;
    int message;
  } cases[] = {
    {&Field("Frm_Altitude"), QString(), 500, kMsgInputEmptied},
    {&Field("Frm_Altitude"), QStringLiteral("1E"), 500, kMsgInputUnreadable},
    {Page().CoolConditions()->RoomDBT(), QStringLiteral("  "), 26, kMsgInputEmptied},
  };
  // Both Altitude cases run in turn, so the second is typed while the note of the first is still
  // shown, and 500 must survive both.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field->objectName().toStdString() + " '" + c.typed.toStdString() + "'");
    Type(*c.field, c.typed);
    EXPECT_EQ(c.field->Input()->GetVal(), c.kept);
    EXPECT_FALSE(c.field->Text().isEmpty());
    const QString kept = c.field->GetString();
    // The note is the message filled with the caption, the typed text trimmed and the kept text;
    // for "  " the trimmed text is empty.
    EXPECT_EQ(c.field->Note().toStdString(),
              i18n::GetUnicodeString(c.message, {c.field->Caption()->text().toStdString(),
                                                 c.typed.trimmed().toStdString(), kept.toStdString()}));
    QLabel* label = Page().NoticeLabel(c.field);
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().contains(c.field->Note()));
  }
  EXPECT_FALSE(Note("Frm_Altitude").isEmpty());
  // A readable number replaces the kept value and hides the altitude note.
  Type(Field("Frm_Altitude"), QStringLiteral("600"));
  EXPECT_TRUE(Note("Frm_Altitude").isEmpty()) << "a number typed ends the note";

  // An exponent is read, then limited with its notice.
  KeyIn(Field("Frm_Altitude"), QStringLiteral("1e9"));
  // The model limits 1e9 to 2000, while the notice keeps the raw 1e9 that was read.
  EXPECT_EQ(Model().Altitude().GetVal(), 2000);
  ASSERT_FALSE(Model().Notices().empty());
  EXPECT_EQ(Model().Notices().front().Typed, 1e9);
}

TEST_F(EngineerInputTest, OpeningAndSavingWithoutAChangeWritesTheSameBytes)
{
  test::TempDir dir;
  const QString first = QString::fromStdString((dir / "first.awr").string());
  const QString second = QString::fromStdString((dir / "second.awr").string());
  // Values of inputs Brisa does not use, and an exhaust ESP of its own.
  Model().Cooling().Discharge().SetVal(16);
  Model().Heating().Discharge().SetVal(24);
  Type(Field("Frm_DesignExhaustESP"), QStringLiteral("140"));
  Type(Field("Frm_Altitude"), QStringLiteral("500"));
  // The recording prompts answer the save and open dialogs with these paths.
  v_prompts.saveAnswer = first;
  Command("ACF_SaveAs")->trigger();
  // A new project in between makes the open actually reload the file instead of keeping the values
  // in memory.
  Command("ACF_New")->trigger();
  v_prompts.openAnswer = first;
  Command("ACF_Open")->trigger();
  EXPECT_FALSE(v_window.DataHaveChanged());
  v_prompts.saveAnswer = second;
  Command("ACF_SaveAs")->trigger();
  QFile a(first), b(second);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  // Byte equality catches any value that reading and writing did not carry through unchanged, such
  // as the Discharge values set above.
  EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(EngineerInputTest, APressureUnitChangeKeepsThePickedUnitAndSpeeds)
{
  QTreeWidget* list = Page().SelectedDevices();
  ASSERT_GT(list->topLevelItemCount(), 3);
  // Row 3 is picked so the selection is not simply the first row, which a rebuilt list might fall
  // back to.
  list->setCurrentItem(list->topLevelItem(3));
  const CTSelectionModel::TPickKey picked = Model().PickKey();
  for (const char* unit : {"mmH2O", "inH2O"}) {
    SCOPED_TRACE(unit);
    int index = -1;
    // The last matching index is kept; -1 stays when the unit is not offered, which the ASSERT
    // below reports.
    for (int i = 0; i < TU_Form::DimensionCount(U_Pressure); ++i)
      if (TU_Form::GetSpecificString(U_Pressure, i) == unit)
        index = i;
    ASSERT_GE(index, 0);
    TU_Form::SetNewIndex(U_Pressure, index, true);
    const CTSelectionModel::TPickKey now = Model().PickKey();
    // std::tie compares the unit id and both speed ids in one expectation.
    EXPECT_EQ(std::tie(now.nObjID, now.nSupplySpeedId, now.nExhaustSpeedId),
              std::tie(picked.nObjID, picked.nSupplySpeedId, picked.nExhaustSpeedId));
    // The highlighted row must follow the model's selected row after the list is rebuilt for the
    // new unit.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(Model().SelectedRow()));
  }
}

TEST_F(EngineerInputTest, AFailedCoolingNamesItselfOnTheHeatingPanel)
{
  // A wet bulb equal to the dry bulb: a saturated room no unit may take.
  Type(*Page().CoolConditions()->RoomRH(), QStringLiteral("27"));
  // Taken by reference, so it shows the model's results after the typed humidity was applied.
  const CTModeResults& cooling = Model().CoolingResults();
  ASSERT_TRUE(cooling.Message) << "a room humidity above the units' limit";
  ASSERT_FALSE(cooling.bComputed);
  // The expected cooling text is built from the message number and parameters the model stored.
  const std::string coolingText = i18n::GetUnicodeString(cooling.Message->nMsgNo, cooling.Message->params);
  QLabel* heat = v_window.ResultsPage()->HeatResults()->Message();
  EXPECT_TRUE(heat->isVisibleTo(v_window.ResultsPage()->HeatResults()));
  // The heating panel's message wraps the whole cooling text as the single parameter of
  // kMsgHeatingNotComputed.
  EXPECT_EQ(heat->text().toStdString(), i18n::GetUnicodeString(kMsgHeatingNotComputed, {coolingText}));
}

TEST_F(EngineerInputTest, AReportNoProgramCanOpenSaysWhereItWasWritten)
{
  // With opening made to fail, exactly one question must come up, carrying the path that was
  // written.
  v_prompts.openSucceeds = false;
  v_window.OpenWrittenFile(QStringLiteral("/tmp/room.rtf"));
  ASSERT_EQ(v_prompts.questions.size(), 1u);
  EXPECT_EQ(v_prompts.questions[0].nMessage, TDlgSelect::kMsgNoProgramForFile);
  EXPECT_EQ(v_prompts.questions[0].params, (i18n::MessageParams{"/tmp/room.rtf"}));
  v_prompts.openSucceeds = true;
  // When opening works, no further question is added; the count stays at one.
  v_window.OpenWrittenFile(QStringLiteral("/tmp/room.rtf"));
  EXPECT_EQ(v_prompts.questions.size(), 1u);
}

TEST_F(EngineerInputTest, UndoAndRedoWalkTwentyMixedChangesExactly)
{
  QAction* undo = Command("ACE_Undo");
  QAction* redo = Command("ACE_Redo");
  ASSERT_TRUE(undo && redo);
  // A freshly started window has nothing to undo.
  EXPECT_FALSE(undo->isEnabled());
  // Twenty changes of mixed kinds: typed fields, radio buttons, ticks, list rows, filter combos,
  // condition panels and family choices.
  const std::vector<std::function<void()>> changes = {
    [&] { Type(Field("Frm_Altitude"), QStringLiteral("400")); },
    [&] { Type(Field("Frm_DesignSupplyESP"), QStringLiteral("120")); },
    [&] { Type(Field("Frm_DesignExhaustESP"), QStringLiteral("140")); },
    [&] { Click("RB_NumberOfPersons"); },
    [&] { Type(Field("Frm_NumberOfPersons"), QStringLiteral("25")); },
    [&] { Page().SelectedDevices()->setCurrentItem(Page().SelectedDevices()->topLevelItem(1)); },
    [&] { Page().SupplyFilter()->setCurrentIndex(1); },
    [&] { Type(*Page().CoolConditions()->RoomDBT(), QStringLiteral("25")); },
    [&] { ChooseFamily(QStringLiteral("Dorsa")); },
    [&] { Type(Field("Frm_Airflow"), QStringLiteral("7")); },
    [&] { Type(*Page().HeatConditions()->AmbientDBT(), QStringLiteral("-5")); },
    [&] { ChooseFamily(QStringLiteral("Brisa")); },
    [&] { Click("Chk_TotalSupply"); },
    [&] { Type(Field("Frm_TotalSupply"), QStringLiteral("180")); },
    [&] { Click("Chk_TotalExhaust"); },
    [&] { Type(Field("Frm_TotalExhaust"), QStringLiteral("160")); },
    [&] { Page().ExhaustFilter()->setCurrentIndex(2); },
    [&] { Type(*Page().HeatConditions()->RoomDBT(), QStringLiteral("22")); },
    [&] { ChooseFamily(QStringLiteral("Pelmar-MF")); },
    [&] { Type(Field("Frm_Altitude"), QStringLiteral("800")); },
  };
  // states[0] is the start; states[k] follows change k, so 21 snapshots in all.
  std::vector<std::string> states{Snapshot()};
  for (const auto& change : changes) {
    change();
    states.push_back(Snapshot());
  }
  ASSERT_EQ(states.size(), 21u);
  EXPECT_TRUE(v_window.DataHaveChanged());
  // The undo caption names the latest change, the second altitude entry.
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Altitude"));
  // Undoing from 20 down to 1; each undo must give back exactly the snapshot before that change.
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(Snapshot(), states[i - 1]);
  }
  // After twenty undos the stack is empty, so it held all twenty steps.
  EXPECT_FALSE(undo->isEnabled()) << "twenty steps deep";
  EXPECT_FALSE(v_window.DataHaveChanged()) << "back at the state the project started with";
  // The redo caption now names the first change, the first altitude entry.
  EXPECT_EQ(redo->text(), QStringLiteral("Redo Altitude"));
  for (std::size_t i = 1; i < states.size(); ++i) {
    redo->trigger();
    EXPECT_EQ(Snapshot(), states[i]) << i;
  }
  EXPECT_TRUE(v_window.DataHaveChanged());
  EXPECT_EQ(Page().Family()->currentText(), QStringLiteral("Pelmar-MF"));
}

TEST_F(EngineerInputTest, EveryInfoButtonOpensItsTopicInAToolWindowTitledWithIt)
{
  const std::pair<const char*, const char*> buttons[] = {
    {"Btn_InfoRatio", "Ratio"},
    {"Btn_InfoDorsaRatio", "Dorsa Ratio"},
    {"Btn_InfoDampers", "Additional Resistance"},
    {"Btn_InfoUpsideDown", "Upside Down Installation"},
    {"Btn_InfoPlenum", "Plenum"},
    {"Btn_Info_Txt_InletCalc", "Inlet Heater"},
    {"Btn_Info_Txt_SupplyCalc", "Supply Heater"},
  };
  for (const auto& [name, title] : buttons) {
    SCOPED_TRACE(name);
    auto* button = v_window.findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(button);
    button->click();
    // Exactly one explain window exists because each one is deleted at the end of its turn; a
    // leftover would make the count two.
    QList<TFrm_Explain*> windows = v_window.findChildren<TFrm_Explain*>();
    ASSERT_EQ(windows.size(), 1);
    TFrm_Explain* window = windows.front();
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(title));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(window->isModal());
    EXPECT_FALSE(window->Text().isEmpty());
    // A '$' left in the text would mean a placeholder went unfilled.
    EXPECT_FALSE(window->Text().contains(QLatin1Char('$')));
    // The plenum topic must show the tick sign in quotes and name every unit the model reports as
    // having a plenum.
    if (QByteArray(name) == "Btn_InfoPlenum") {
      EXPECT_TRUE(window->Text().contains(QStringLiteral("\"✔\""))) << window->Text().toStdString();
      for (const std::string& unit : Model().UnitsWithPlenum())
        EXPECT_TRUE(window->Text().contains(QString::fromStdString(unit))) << unit;
    }
    delete window;
  }
  // None of the buttons may fall back to a plain modal dialog.
  EXPECT_TRUE(v_prompts.plainDialogs.empty()) << "no modal box";
}

} // namespace
} // namespace aw::app
