// The Selection and Results pages on the embedded catalogue: what the start-up
// offers, what typing into the inputs does, the family switch, the unit
// system, selection errors and picking another solution.

#include "app/AirConditionPanel.h"
#include "app/DlgSelect.h"
#include "app/ResultPanels.h"
#include "app/ResultsPage.h"
#include "app/SelectionPage.h"
#include "app/TempConditionsPanel.h"
#include "app/UnitTextScroll.h"
#include "air/ValueFormatting.h"

#include "RecordingPrompts.h"
#include "TestApplication.h"
#include "air/SI_Units.h"
#include "engine/SelectionModel.h"

#include <QAction>
#include <QHeaderView>
#include <QStatusBar>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace aw::app {
namespace {

// Drives the Selection and Results pages of a TDlgSelect window through their widgets, much as a
// user would, and checks what the window shows against the CTSelectionModel behind it. Each test
// gets a fresh fixture: the window runs its start-up, the questions that start-up recorded are
// dropped, and later questions are caught by the RecordingPrompts so Messages() lists only what
// the test provoked. The helpers type into fields, tick boxes, pick families and read rows,
// notices and status-bar text back as strings. Several tests switch units through the static
// TU_Form::SetNewIndex, so the fixture's destructor calls TU_Form::InitializeUnits before the next
// test.
int UnitIndexOf(U_RepUnit unit, const std::string& caption)
{
  for (int i = 0; i < TU_Form::DimensionCount(unit); ++i)
    if (TU_Form::GetSpecificString(unit, i) == caption)
      return i;
  // A nonfatal failure lets the test go on; returning 0 picks the first unit of the dimension
  // rather than an index out of range.
  ADD_FAILURE() << "no unit " << caption;
  return 0;
}

// Members are built in declaration order before the constructor body runs. The application
// reference comes first, then the recorder and its ScopedUserPrompts, and only then the window, so
// any question the window asks while it is built already reaches the recorder.
class SelectionPageTest : public ::testing::Test
{
protected:
  SelectionPageTest()
  {
    // Start-up fills the family list and makes the first selection; its questions are cleared so
    // that each test's Messages() starts empty.
    v_window.RunStartup();
    v_prompts.questions.clear();
  }
  // Every test that calls TU_Form::SetNewIndex changes state shared by all windows, so it is reset
  // here rather than in each test.
  ~SelectionPageTest() override { TU_Form::InitializeUnits(); }

  TFraSelectionPage& Page() { return *v_window.SelectionPage(); }
  TFraResultsPage& Results() { return *v_window.ResultsPage(); }
  CTSelectionModel& Model() { return *v_window.Model(); }
  TFrm_UnitTextScroll& Field(const char* name) { return *Page().Field(name); }
  // Brings a page of the window to the front, as a click on its tab does.
  void ShowPage(const char* szName)
  {
    // The tab widget and its pages are looked up by object name; a wrong name gives a null pointer
    // here.
    auto* pages = v_window.findChild<QTabWidget*>(QStringLiteral("Ctl_Pages"));
    pages->setCurrentWidget(v_window.findChild<QWidget*>(QString::fromLatin1(szName)));
    // Setting the current widget can be refused (a window with no unit keeps the Selection page in
    // front), so the helper asserts that the page really came forward. An ASSERT in a void helper
    // only leaves the helper, not the test.
    ASSERT_EQ(pages->currentWidget()->objectName(), QString::fromLatin1(szName));
  }

  // Types into a field as the user does and leaves it.
  static void Type(TFrm_UnitTextScroll& field, const QString& text)
  {
    field.Edit()->setText(text);
    // QLineEdit::setText resets the modified flag to false, so it is set again here to match text
    // the user has actually typed.
    field.Edit()->setModified(true);
    // Emitting editingFinished directly stands in for the user leaving the field, with no focus
    // change and no shown window needed.
    emit field.Edit()->editingFinished();
  }
  void Tick(const char* name)
  {
    auto* box = Page().findChild<QCheckBox*>(QString::fromLatin1(name));
    ASSERT_TRUE(box);
    // click() toggles the box and emits its clicked and toggled signals, as a mouse click would.
    box->click();
  }
  QStringList Rows()
  {
    QStringList rows;
    QTreeWidget* list = Page().SelectedDevices();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      rows << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1) + " " +
                list->topLevelItem(i)->text(2);
    return rows;
  }
  std::vector<int> Messages() const
  {
    std::vector<int> numbers;
    // Collects the message number of every question recorded since the last clear, in the order
    // they were asked.
    for (const MessageRequest& request : v_prompts.questions)
      numbers.push_back(request.nMessage);
    return numbers;
  }
  // Shown on its page, whichever page is in front.
  bool Shown(const QWidget* widget)
  {
    // Results widgets are judged against the Results page and everything else against the
    // Selection page. isVisibleTo then answers even while the window itself is hidden or another
    // tab is in front.
    const QWidget* page = Results().isAncestorOf(widget) ? static_cast<QWidget*>(&Results()) : &Page();
    return widget && widget->isVisibleTo(page);
  }
  bool TabShown(const char* name)
  {
    auto* pages = v_window.findChild<QTabWidget*>(QStringLiteral("Ctl_Pages"));
    // isTabVisible reports whether the tab is offered at all, not whether it is the current one.
    return pages->isTabVisible(pages->indexOf(v_window.findChild<QWidget*>(QString::fromLatin1(name))));
  }
  void ChooseFamily(const QString& name)
  {
    // findText needs an exact caption; a missing family gives -1, which the assertion reports with
    // the name.
    const int index = Page().Family()->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    // Changing the index fires the combo's index-change signal, as a pick from the list would.
    // Picking the family that is already current emits nothing.
    Page().Family()->setCurrentIndex(index);
  }
  QString CoolValue(const char* name) { return Results().CoolResults()->Value(name)->text(); }
  QString Notice(const char* field)
  {
    QLabel* label = Page().NoticeLabel(&Field(field));
    // A hidden notice reads as empty, so callers can test for no notice with isEmpty().
    return label && label->isVisibleTo(&Page()) ? label->text() : QString();
  }
  // The notices the status bar keeps beside its passing hints.
  QString StatusBar()
  {
    // The notice label lives inside the status bar next to its temporary messages. isHidden is
    // used rather than isVisible because most tests never show the window.
    const auto* label = v_window.statusBar()->findChild<QLabel*>(QStringLiteral("Lbl_StatusNotices"));
    return label && !label->isHidden() ? label->text() : QString();
  }

  QApplication& v_application = test::TestApplication();
  test::RecordingPrompts v_prompts;
  ScopedUserPrompts v_scoped{v_prompts};
  TDlgSelect v_window;
};

TEST_F(SelectionPageTest, AtStartUpBrisaUnitsAreOfferedAndTheFirstOnesResultsShown)
{
  EXPECT_EQ(Page().Family()->currentText(), QStringLiteral("Brisa"));
  ASSERT_FALSE(Rows().isEmpty());
  EXPECT_EQ(Page().SelectedDevices()->currentItem(), Page().SelectedDevices()->topLevelItem(0));
  // The Results page names the unit that leads the first row; only the first two space-separated
  // words of that row are compared.
  EXPECT_TRUE(Results().SelectedDevice()->text().startsWith(Rows().front().section(' ', 0, 1)));
  // The default room temperatures are 27 °C for cooling and 20 °C for heating.
  EXPECT_EQ(Results().CoolAirConditions()->Props(TFrm_AirConditions::RA)->FieldText(0), QStringLiteral("27.0 °C"));
  EXPECT_EQ(Results().HeatAirConditions()->Props(TFrm_AirConditions::RA)->FieldText(0), QStringLiteral("20.0 °C"));
  EXPECT_TRUE(CoolValue("Txt_TempEff").endsWith('%'));
  EXPECT_FALSE(Results().HeatResults()->Value("Txt_TotalSavings")->text().isEmpty());
  EXPECT_FALSE(Page().ResultLabel("Txt_ESAirflowRatio")->text().isEmpty());
  EXPECT_TRUE(Messages().empty());
  // Start-up selections do not count as unsaved changes.
  EXPECT_FALSE(v_window.DataHaveChanged());
}

TEST_F(SelectionPageTest, ATotalSupplyAboveTheFamilysMaximumIsClampedAndRefreshesTheList)
{
  // The total-supply field takes part only once its check box is ticked.
  Tick("Chk_TotalSupply");
  const QStringList before = Rows();
  TFrm_UnitTextScroll& supply = Field("Frm_TotalSupply");
  Type(supply, QStringLiteral("40000"));
  EXPECT_EQ(supply.Text().toDouble(), Model().MaxAirflow());
  EXPECT_EQ(Model().TotalSupply().GetVal(), Model().MaxAirflow());
  EXPECT_LT(Model().MaxAirflow(), 40000);
  EXPECT_NE(Rows(), before);
  EXPECT_TRUE(v_window.DataHaveChanged());

  // An emptied field gets its value back and says so beside itself.
  Type(supply, QString());
  // Clearing the field does not give zero. The value in use, still MaxAirflow, comes back and a
  // note is set on the field.
  EXPECT_EQ(supply.Text().toDouble(), Model().MaxAirflow());
  EXPECT_FALSE(supply.Note().isEmpty());
}

TEST_F(SelectionPageTest, TheRequiredAirflowsAreShownInTheCurrentUnitAndFollowTheInputs)
{
  const auto required = [this] { return Page().ResultLabel("Txt_RequiredSupply")->text(); };
  EXPECT_EQ(required(), QStringLiteral("100.0 l/s")); // 5 l/s × 100 m² ÷ 5 m²
  EXPECT_EQ(Results().Figure("Txt_ResRequiredSupply")->text(), required());
  EXPECT_EQ(Page().ResultLabel("Txt_RequiredExhaust")->text(), QStringLiteral("100.0 l/s"));
  // At 8 l/s per person the required supply becomes 8 × 100 m² ÷ 5 m² = 160 l/s.
  Type(Field("Frm_Airflow"), QStringLiteral("8"));
  EXPECT_EQ(required(), QStringLiteral("160.0 l/s"));
  EXPECT_EQ(Results().Figure("Txt_ResRequiredSupply")->text(), required());
  // Only the unit changes; the label is expected to re-render in CFM without anything being typed
  // again.
  TU_Form::SetNewIndex(U_Airflow, UnitIndexOf(U_Airflow, "CFM"), true);
  EXPECT_TRUE(required().endsWith(QStringLiteral("CFM"))) << required().toStdString();
}

TEST_F(SelectionPageTest, ALimitedInputSaysSoBesideItAndInTheStatusBarAndEveryFieldShowsTheValueInUse)
{
  Tick("Chk_TotalSupply");
  Type(Field("Frm_TotalSupply"), QStringLiteral("40000"));
  const QString limited = Notice("Frm_TotalSupply");
  // The notice names both the value as typed (40000 l/s) and the value that is used, which is the
  // field's clamped text.
  EXPECT_TRUE(limited.contains(QStringLiteral("40000 l/s"))) << limited.toStdString();
  EXPECT_TRUE(limited.contains(Field("Frm_TotalSupply").Text() + QStringLiteral(" l/s"))) << limited.toStdString();
  EXPECT_TRUE(StatusBar().contains(limited));
  // A passing status-bar message must not replace the notices label.
  v_window.statusBar()->showMessage(QStringLiteral("a hint while the pointer passes"));
  EXPECT_TRUE(StatusBar().contains(limited)) << "a hint wiped out the notice";

  // Another family with a narrower range: the field shows what the unit is computed with.
  ChooseFamily(QStringLiteral("Dorsa"));
  EXPECT_EQ(Field("Frm_TotalSupply").Text().toDouble(), Model().TotalSupply().GetVal());
  // SupplyAir is the same flow in m³/h: 1 l/s equals 3.6 m³/h.
  EXPECT_DOUBLE_EQ(Model().SupplyAir(), Model().TotalSupply().GetVal() * 3.6);
  EXPECT_EQ(Model().TotalSupply().GetVal(), Model().MaxAirflow());
  // Dorsa's lower maximum clamps the kept value again, and the notice now names the new limit.
  EXPECT_TRUE(Notice("Frm_TotalSupply").contains(Field("Frm_TotalSupply").Text())) << Notice("Frm_TotalSupply").toStdString();

  // A value within the range ends the notice.
  Type(Field("Frm_TotalSupply"), QStringLiteral("100"));
  EXPECT_TRUE(Notice("Frm_TotalSupply").isEmpty());
  EXPECT_TRUE(StatusBar().isEmpty());

  // Altitude is clamped to 2000 m. The field shows the limit, and its notice names it.
  Type(Field("Frm_Altitude"), QStringLiteral("3000"));
  EXPECT_TRUE(Notice("Frm_Altitude").contains(QStringLiteral("2000 m")));
  EXPECT_EQ(Field("Frm_Altitude").Text(), QStringLiteral("2000"));
}

TEST_F(SelectionPageTest, AComputedZeroShowsAsZeroAndANotComputedValueIsBlank)
{
  // The first Brisa unit at the defaults: no filter, no plenum, no heater needed.
  const struct
  {
    const char* what;
    // Lambdas look each label up when it is checked, so the same table serves both before and
    // after the recompute.
    std::function<QLabel*()> label;
    // A computed zero keeps its unit and precision: one decimal for pressures, three for powers.
    const char* zero;
  } cases[] = {
    {"supply filter drop", [this] { return Page().ResultLabel("Txt_FilterSupply"); }, "0.0 Pa"},
    {"exhaust plenum drop", [this] { return Page().ResultLabel("Lbl_ResPlenumExhaust"); }, "0.0 Pa"},
    {"cooling calculated inlet heater", [this] { return Results().CoolResults()->Value("Txt_InletCalc"); }, "0.000 kW"},
    {"heating calculated supply heater", [this] { return Results().HeatResults()->Value("Txt_SupplyCalc"); }, "0.000 kW"},
    {"Calculated inlet heater of the heating conditions", [this] { return Page().HeatConditions()->CalculatedInlet(); },
     "0.000 kW"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.label()->text().toStdString(), c.zero) << c.what;
  Type(Field("Frm_DesignSupplyESP"), QStringLiteral("0")); // no unit, nothing computed
  for (const auto& c : cases)
    EXPECT_TRUE(c.label()->text().isEmpty()) << c.what;
}

TEST_F(SelectionPageTest, AFailedModeKeepsItsMessageInItsOwnPanel)
{
  TFrm_TempConditions& heating = *Page().HeatConditions();
  // A room RH of 95 % makes only the heating mode fail; the cooling panel shows no message.
  Type(*heating.RoomRH(), QStringLiteral("95"));
  ASSERT_FALSE(Model().HeatingResults().bComputed);
  QLabel* heat = Results().HeatResults()->Message();
  EXPECT_TRUE(heat->isVisibleTo(Results().HeatResults()));
  EXPECT_TRUE(heat->text().contains(QStringLiteral("relative humidity"))) << heat->text().toStdString();
  EXPECT_FALSE(Results().CoolResults()->Message()->isVisibleTo(Results().CoolResults()));
  // A sound humidity computes heating again, and the panel's message is hidden.
  Type(*heating.RoomRH(), QStringLiteral("50"));
  EXPECT_FALSE(heat->isVisibleTo(Results().HeatResults()));
}

TEST_F(SelectionPageTest, TheSolutionListShowsShareAndAvailablePressuresAndSortsByThem)
{
  QTreeWidget* list = Page().SelectedDevices();
  ASSERT_GE(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // These are column indices in the solution list.
  const int share = 4, supplyEsp = 5;
  // A caption too wide for its column shows on two lines; the tooltip keeps it whole.
  EXPECT_EQ(list->headerItem()->toolTip(supplyEsp), QStringLiteral("Available supply ESP"));
  // The header text may hold line breaks where the caption wraps; joining them with spaces must
  // give back the tooltip's caption.
  EXPECT_EQ(list->headerItem()->text(supplyEsp).replace(QLatin1Char('\n'), QLatin1Char(' ')),
            QStringLiteral("Available supply ESP"));
  EXPECT_TRUE(list->topLevelItem(0)->text(share).endsWith('%'));
  EXPECT_TRUE(list->topLevelItem(0)->text(supplyEsp).endsWith(QStringLiteral(" Pa")));
  // No caption is cut while the view has room left: the cells stay whole
  // and the columns take the view's width.
  v_window.show();
  v_window.resize(1800, 1000);
  // Four rounds of event processing let the show, resize and header re-layout settle before the
  // widths are measured.
  for (int round = 0; round < 4; ++round)
    QApplication::processEvents();
  const QFontMetrics metrics(list->header()->font());
  int used = 0;
  bool bCut = false;
  for (int c = 0; c < list->columnCount(); ++c)
    if (!list->isColumnHidden(c)) {
      used += list->header()->sectionSize(c);
      // bCut is set when any visible column is narrower than its caption measured as one line.
      // Each cell text must fit its column whole.
      bCut = bCut || list->header()->sectionSize(c) < metrics.horizontalAdvance(list->headerItem()->text(c));
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_GE(list->header()->sectionSize(c), list->fontMetrics().horizontalAdvance(list->topLevelItem(i)->text(c)));
    }
  EXPECT_LE(used, list->viewport()->width());
  if (bCut) {
    // A cut caption is accepted only when the columns already fill the viewport, give or take one
    // pixel per column for rounding.
    EXPECT_GE(used, list->viewport()->width() - list->columnCount()) << "a caption is cut while room is left";
  }
  // A header click sorts on the numeric value kept under Qt::UserRole + 1 rather than on the
  // display text, and the order is checked ascending.
  emit list->header()->sectionClicked(supplyEsp);
  for (int i = 1; i < list->topLevelItemCount(); ++i)
    EXPECT_LE(list->topLevelItem(i - 1)->data(supplyEsp, Qt::UserRole + 1).toDouble(),
              list->topLevelItem(i)->data(supplyEsp, Qt::UserRole + 1).toDouble());
  // A sorted row still picks its own solution.
  QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
  const QString lastPressure = last->text(supplyEsp);
  list->setCurrentItem(last); // the list is shown again, in the same order
  // SelectedRow indexes SolutionRows in the model's own order. Matching its pressure against the
  // text taken from the sorted last row shows that the click picked the right solution.
  const CTSolutionRow row = Model().SolutionRows()[static_cast<std::size_t>(Model().SelectedRow())];
  EXPECT_EQ(lastPressure.toStdString(), FormatComputedPressure(row.SupplyAvailable_Pa));
  EXPECT_EQ(list->currentItem(), list->topLevelItem(list->topLevelItemCount() - 1)) << "the sort is kept";
  ShowPage("Tab_Results");
  EXPECT_EQ(Results().SelectedDevice()->text().toStdString(), Model().CurrentBrisa()->GetQualifiedName());
  // The model's available supply ESP after the pick equals that solution's value.
  EXPECT_NEAR(Model().SupplyEsp().Available(), row.SupplyAvailable_Pa, 1e-9);
}

// A caption whose halves are still too wide (long words, as French has)
// takes as many lines as its words need: no line is cut.
TEST_F(SelectionPageTest, ACaptionTooWideForTwoLinesTakesMore)
{
  QTreeWidget* list = Page().SelectedDevices();
  const int supplyEsp = 5;
  // The header caption is expected to be rebuilt from the tooltip, which holds the whole caption.
  list->headerItem()->setToolTip(supplyEsp, QStringLiteral("Pression statique externe disponible au soufflage du ventilateur"));
  v_window.show();
  v_window.resize(1366, 768);
  for (int round = 0; round < 4; ++round)
    QApplication::processEvents();
  // A one-pixel shrink sends a resize, so the list lays its columns out again at the new size.
  list->resize(list->width() - 1, list->height()); // the list fits its columns again
  QApplication::processEvents();
  const QFontMetrics metrics(list->header()->font());
  const QStringList lines = list->headerItem()->text(supplyEsp).split(QLatin1Char('\n'));
  ASSERT_GT(lines.size(), 2) << list->headerItem()->text(supplyEsp).toStdString();
  EXPECT_EQ(lines.join(QLatin1Char(' ')), QStringLiteral("Pression statique externe disponible au soufflage du ventilateur"));
  // Each wrapped line must fit its column on its own.
  for (const QString& line : lines)
    EXPECT_LE(metrics.horizontalAdvance(line), list->header()->sectionSize(supplyEsp)) << line.toStdString();
}

TEST_F(SelectionPageTest, AFieldIsNotLimitedInLengthAndTakesBothSeparators)
{
  // Power is switched to BTU/h, so the heater is typed in BTU/h and the model holds kW.
  TU_Form::SetNewIndex(U_Power, UnitIndexOf(U_Power, "BTU/h"), true);
  TFrm_TempConditions& heating = *Page().HeatConditions();
  heating.InletChoice()->setCurrentIndex(1); // "User defined inlet"
  // Six digits are kept as typed. 100000 BTU/h × 0.00029307 gives about 29.307 kW in the model.
  Type(*heating.InletHeater(), QStringLiteral("100000"));
  EXPECT_EQ(heating.InletHeater()->Text(), QStringLiteral("100000"));
  EXPECT_NEAR(Model().Heating().InletHeaterInput().GetVal(), 29.307, 0.001);

  // Both a comma and a dot are read as the decimal separator and give 7.5 l/s per person.
  for (const QString& typed : {QStringLiteral("7,5"), QStringLiteral("7.5")}) {
    Type(Field("Frm_Airflow"), typed);
    EXPECT_DOUBLE_EQ(Model().AirflowPerPerson().GetVal(), 7.5) << typed.toStdString();
  }
}

TEST_F(SelectionPageTest, MovingTheScrollBarChangesTheValueAndRecalculates)
{
  TFrm_UnitTextScroll& perPerson = Field("Frm_Airflow");
  // One single step moves the per-person airflow from 5.0 to 5.1, so this field steps by 0.1 l/s.
  perPerson.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(perPerson.Text(), QStringLiteral("5.1"));
  EXPECT_DOUBLE_EQ(Model().AirflowPerPerson().GetVal(), 5.1);
  EXPECT_DOUBLE_EQ(Model().TotalSupply().GetVal(), 102); // 5.1 l/s × 100 m² ÷ 5 m²
  EXPECT_TRUE(v_window.DataHaveChanged());
}

TEST_F(SelectionPageTest, NewPutsTheInputsBackAndSelectsAgain)
{
  Type(Field("Frm_Airflow"), QStringLiteral("12"));
  const QStringList changed = Rows();
  // The queued answer says No to the save question that New asks while the data have changed.
  v_prompts.answers = {i18n::Info(i18n::DialogButton::No).nReturnCode}; // do not save
  v_window.findChild<QAction*>(QStringLiteral("ACF_New"))->trigger();
  // New restores the default 5.0 l/s and selects again, so the list returns to the default offer
  // and nothing counts as changed.
  EXPECT_EQ(Field("Frm_Airflow").Text(), QStringLiteral("5.0"));
  EXPECT_NE(Rows(), changed);
  EXPECT_FALSE(Rows().isEmpty());
  EXPECT_FALSE(v_window.DataHaveChanged());
}

TEST_F(SelectionPageTest, TheResultsPageListsTheOptionsAndMovesThem)
{
  auto* pages = v_window.findChild<QTabWidget*>(QStringLiteral("Ctl_Pages"));
  // These three lines do the same work as ShowPage, inline.
  pages->setCurrentWidget(v_window.findChild<QWidget*>(QStringLiteral("Tab_Results")));
  ASSERT_EQ(pages->currentWidget()->objectName(), QStringLiteral("Tab_Results"));
  QTreeWidget* avail = Results().AvailOptions();
  QTreeWidget* used = Results().UsedOptions();
  EXPECT_EQ(avail->topLevelItemCount(), static_cast<int>(Model().AvailOptions().size()));
  EXPECT_EQ(used->topLevelItemCount(), static_cast<int>(Model().UsedOptions().size()));
  ASSERT_GT(avail->topLevelItemCount() + used->topLevelItemCount(), 0) << "the unit has no options";
  for (QTreeWidget* list : {avail, used})
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      // The last column holds the option type, which must be a name rather than a numeric code.
      const QString type = list->topLevelItem(i)->text(list->columnCount() - 1);
      EXPECT_FALSE(type.isEmpty() || type.front().isDigit()) << "the type is named: " << type.toStdString();
    }
  if (avail->topLevelItemCount() > 0) {
    const QString name = avail->topLevelItem(0)->text(0);
    avail->setCurrentItem(avail->topLevelItem(0));
    // The selected option is appended at the end of the used list, and the change marks the data
    // as changed.
    Results().Btn_SelectClick();
    EXPECT_EQ(used->topLevelItem(used->topLevelItemCount() - 1)->text(0), name);
    EXPECT_TRUE(v_window.DataHaveChanged());
  }
  for (int i = 0; i < used->topLevelItemCount(); ++i)
    if (Model().UsedOptions()[static_cast<std::size_t>(i)].bStandard) {
      const int count = used->topLevelItemCount();
      used->setCurrentItem(used->topLevelItem(i));
      Results().Btn_DeselectClick();
      EXPECT_EQ(Messages(), std::vector<int>{66});
      EXPECT_EQ(used->topLevelItemCount(), count);
      break;
    }
}

TEST_F(SelectionPageTest, SwitchingFamilyChangesTheVisiblePagesAndPanels)
{
  const struct
  {
    const char* family;
    // Each flag gives the expected visibility of one page, panel or set of solution-list columns
    // for that family.
    bool efficiencies, exhaust, filters, discharge, capacities, coilIn, speeds;
  } cases[] = {
    {"Dorsa", true, true, false, false, true, true, true},
    {"Pelmar-MF", false, false, false, true, true, false, false},
    {"Brisa", true, true, true, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    ChooseFamily(QString::fromLatin1(c.family));
    // The model's family is the integer kept as item data of the chosen combo entry, not its
    // position in the list.
    EXPECT_EQ(Model().Family(), Page().Family()->currentData().toInt());
    EXPECT_EQ(TabShown("Tab_Efficiencies"), c.efficiencies);
    EXPECT_EQ(TabShown("Tab_EffCorrect"), c.efficiencies);
    EXPECT_EQ(Shown(Page().findChild<QWidget*>(QStringLiteral("Pnl_ExhaustData"))), c.exhaust);
    EXPECT_EQ(Shown(Page().findChild<QWidget*>(QStringLiteral("Pnl_Filters"))), c.filters);
    EXPECT_EQ(Shown(Page().CoolConditions()->DischargeBox()), c.discharge);
    // The WrightProps panel follows the capacities flag, and the supply-temperature box follows
    // the discharge flag.
    EXPECT_EQ(Shown(Results().WrightProps()), c.capacities);
    EXPECT_EQ(Shown(Results().CoolAirConditions()->Props(TFrm_AirConditions::CI)), c.coilIn);
    EXPECT_EQ(Shown(Results().CoolResults()->Box("Box_SupplyTemp")), c.discharge);
    // The maximum speed keeps its entry across families: the highest speed
    // offers units in every family.
    Page().MaxSpeed()->setCurrentIndex(Page().MaxSpeed()->count() - 1);
    EXPECT_FALSE(Rows().isEmpty());
    // The solution list shows the speed columns only where its units have speed steps.
    const int supplySpeed = 1, exhaustSpeed = 2;
    EXPECT_EQ(!Page().SelectedDevices()->isColumnHidden(supplySpeed), c.speeds);
    // The exhaust speed column needs both speed steps and exhaust data, so for Pelmar-MF both
    // speed columns are hidden.
    EXPECT_EQ(!Page().SelectedDevices()->isColumnHidden(exhaustSpeed), c.speeds && c.exhaust);
    // Questions raised by this family's switch are discarded before the next case.
    v_prompts.questions.clear();
  }
}

TEST_F(SelectionPageTest, AValueTypedInImperialUnitsReadsBackUnchangedInSI)
{
  // The total-supply field is ticked so that it accepts typed values.
  Tick("Chk_TotalSupply");
  const struct
  {
    const char* field;
    U_RepUnit unit;
    const char* imperial;
    const char* typed;
    const char* si;
  } cases[] = {
    {"Frm_TotalSupply", U_Airflow, "CFM", "400", "189"},
    {"Frm_Altitude", U_Length, "ft", "1000", "305"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    TU_Form::SetNewIndex(c.unit, UnitIndexOf(c.unit, c.imperial), true);
    TFrm_UnitTextScroll& field = Field(c.field);
    EXPECT_EQ(field.UnitLabel()->text().toStdString(), c.imperial);
    // The scroll bar's range follows the unit: the SI maximum is converted from index 0 into the
    // current unit and rounded.
    EXPECT_EQ(field.ScrollBar()->maximum(),
              std::lround(TU_Form::ConvertValue(field.Input()->GetMaxVal(), c.unit, 0, TU_Form::GetNewIndex(c.unit), true)));
    Type(field, QString::fromLatin1(c.typed));
    EXPECT_EQ(field.Text().toStdString(), c.typed); // the user's value stays as typed
    const double held = field.Input()->GetVal();
    TU_Form::SetNewIndex(c.unit, 0, true);
    EXPECT_EQ(field.Text().toStdString(), c.si);
    EXPECT_EQ(field.Input()->GetVal(), held); // switching units changes no value
  }

  // Pressures in inH2O are shown and typed in hundredths.
  TFrm_UnitTextScroll& esp = Field("Frm_DesignSupplyESP");
  TU_Form::SetNewIndex(U_Pressure, UnitIndexOf(U_Pressure, "inH2O"), true);
  // A design ESP of 150 Pa ÷ 249.09 ≈ 0.602 inH2O, shown with two decimals as 0.60.
  EXPECT_EQ(esp.Text(), QStringLiteral("0.60"));
  Type(esp, QStringLiteral("1,25"));
  EXPECT_EQ(esp.Text(), QStringLiteral("1.25"));
  TU_Form::SetNewIndex(U_Pressure, 0, true);
  // 1.25 inH2O × 249.09 ≈ 311.36 Pa, shown with one decimal as 311.4.
  EXPECT_EQ(esp.Text(), QStringLiteral("311.4"));

  // Results switch too: temperatures in °F, without recomputing.
  const double roomDBT = Model().CoolingResults().States.RA.DBT;
  TU_Form::SetNewIndex(U_Temperature, UnitIndexOf(U_Temperature, "°F"), true);
  // 27 °C × 9/5 + 32 = 80.6 °F. Only the display changes; the model's room temperature stays the
  // same number.
  EXPECT_EQ(Results().CoolAirConditions()->Props(TFrm_AirConditions::RA)->FieldText(0), QStringLiteral("80.6 °F"));
  EXPECT_EQ(Page().CoolConditions()->RoomDBT()->Text(), QStringLiteral("80.6"));
  EXPECT_EQ(Model().CoolingResults().States.RA.DBT, roomDBT);
  // Relative humidity keeps its % label whatever the temperature unit.
  EXPECT_EQ(Page().CoolConditions()->AmbientRH()->UnitLabel()->text(), QStringLiteral("%"));
}

TEST_F(SelectionPageTest, ADesignConditionNoUnitCanMeetShowsItsMessageAndEmptiesTheList)
{
  // An ESP of 0 Pa matches no unit: message 70 is asked, and the list and results are emptied.
  Type(Field("Frm_DesignSupplyESP"), QStringLiteral("0"));
  EXPECT_EQ(Messages(), std::vector<int>{70});
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(Results().SelectedDevice()->text().isEmpty());
  EXPECT_TRUE(CoolValue("Txt_TempEff").isEmpty());

  // Without a unit only the Selection and chart pages can be shown.
  auto* pages = v_window.findChild<QTabWidget*>(QStringLiteral("Ctl_Pages"));
  pages->setCurrentWidget(v_window.findChild<QWidget*>(QStringLiteral("Tab_Results")));
  // With no unit, the request for the Results tab is refused and the Selection page stays in
  // front.
  EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("Tab_Selection"));

  // A second attempt with a sound value offers units again, without a message.
  v_prompts.questions.clear();
  Type(Field("Frm_DesignSupplyESP"), QStringLiteral("150"));
  EXPECT_FALSE(Rows().isEmpty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SelectionPageTest, AnInputCheckCorrectsTheConditionAndShowsItsMessage)
{
  TFrm_TempConditions& cooling = *Page().CoolConditions();
  // A cooling ambient of 20 °C below the 27 °C room raises message 55. The field is reset to the
  // room temperature and the results are blanked, while the offered list stays.
  Type(*cooling.AmbientDBT(), QStringLiteral("20"));
  EXPECT_EQ(Messages(), std::vector<int>{55});
  EXPECT_EQ(cooling.AmbientDBT()->Text(), QStringLiteral("27.0")); // set to the room temperature
  EXPECT_TRUE(CoolValue("Txt_TempEff").isEmpty());
  EXPECT_FALSE(Rows().isEmpty()); // the offered list is kept
}

TEST_F(SelectionPageTest, ACalculatedInletHeaterIsShownAndTakesTheFittingHeaterOption)
{
  TFrm_TempConditions& heating = *Page().HeatConditions();
  // At the default heating conditions no inlet heater is needed, so the calculated value shows a
  // computed zero.
  EXPECT_EQ(heating.CalculatedInlet()->text(), QStringLiteral("0.000 kW")) << "calculated: none needed";
  Type(*heating.AmbientDBT(), QStringLiteral("-20"));
  // At -20 °C ambient an inlet heater is needed, and the Results page shows the same calculated
  // power.
  ASSERT_FALSE(heating.CalculatedInlet()->text().isEmpty()) << "no inlet heater at -20 °C";
  EXPECT_EQ(Results().HeatResults()->Value("Txt_InletCalc")->text(), heating.CalculatedInlet()->text());
  // The unit's heater options are offered as a third choice, each with its power.
  ASSERT_EQ(heating.InletChoice()->count(), 3) << "the unit has no heater option";
  // Index 2 is the third choice, which appears only when the unit has heater options. It shows the
  // option list in place of the typed heater field.
  heating.InletChoice()->setCurrentIndex(2);
  EXPECT_EQ(heating.InletChoice()->currentText(), QStringLiteral("Inlet heater option"));
  EXPECT_TRUE(Shown(heating.HeaterOptions()));
  EXPECT_FALSE(Shown(heating.InletHeater()));
  const Cls_DeviceOption* option = Model().Heating().GetSelectedHeaterOption();
  ASSERT_TRUE(option);
  // Each entry reads as the option's name followed by its power in brackets, using the same
  // FormatPower formatting.
  EXPECT_EQ(heating.HeaterOptions()->currentText().toStdString(),
            option->GetName() + " (" + FormatPower(option->GetValue()) + ")");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SelectionPageTest, PickingAnotherSolutionChangesTheResultsPage)
{
  QTreeWidget* list = Page().SelectedDevices();
  ASSERT_GE(list->topLevelItemCount(), 2);
  const QString first = Results().SelectedDevice()->text();
  int other = 1;
  // Rows of one unit at different speeds share column 0, so the search skips to the first row
  // naming another unit.
  while (other < list->topLevelItemCount() &&
         list->topLevelItem(other)->text(0) == list->topLevelItem(0)->text(0))
    ++other;
  ASSERT_LT(other, list->topLevelItemCount()) << "all solutions are of one unit";
  list->setCurrentItem(list->topLevelItem(other));
  // With the list unsorted, row positions and model solution rows line up one to one.
  EXPECT_EQ(Model().SelectedRow(), other);
  EXPECT_NE(Results().SelectedDevice()->text(), first);
  EXPECT_EQ(Results().SelectedDevice()->text().toStdString(), Model().CurrentBrisa()->GetQualifiedName());
  // The Results page's device name starts with the unit name from the picked row.
  EXPECT_TRUE(Results().SelectedDevice()->text().startsWith(list->topLevelItem(other)->text(0)));
  EXPECT_FALSE(CoolValue("Txt_TempEff").isEmpty());
  EXPECT_TRUE(v_window.DataHaveChanged());
}

// While the window is on screen and another page is shown, the Results page
// is filled when it is next shown, with the results of that moment.
TEST_F(SelectionPageTest, TheHiddenResultsPageShowsTheLatestPickWhenShown)
{
  // With the window on screen, the Results page is not in front while the pick is made, so its
  // contents are checked only after it is brought forward.
  v_window.show();
  ASSERT_EQ(v_window.findChild<QTabWidget*>(QStringLiteral("Ctl_Pages"))->currentWidget()->objectName(),
            QStringLiteral("Tab_Selection"));
  QTreeWidget* list = Page().SelectedDevices();
  ASSERT_GE(list->topLevelItemCount(), 2);
  int other = 1;
  while (other < list->topLevelItemCount() && list->topLevelItem(other)->text(0) == list->topLevelItem(0)->text(0))
    ++other;
  ASSERT_LT(other, list->topLevelItemCount()) << "all solutions are of one unit";
  list->setCurrentItem(list->topLevelItem(other));
  const std::string picked = Model().CurrentBrisa()->GetQualifiedName();

  // Bringing the page forward must fill it with the pick made while it was hidden.
  ShowPage("Tab_Results");
  EXPECT_EQ(Results().SelectedDevice()->text().toStdString(), picked);
  EXPECT_FALSE(CoolValue("Txt_TempEff").isEmpty());
}

} // namespace
} // namespace aw::app
