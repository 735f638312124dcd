#include "app/DlgSelect.h"

#include "app/BaseMsgDialog.h"
#include "app/DesktopLinks.h"
#include "app/BrisaProjectStore.h"
#include "app/BasicDialog.h"
#include "app/DatabasePage.h"
#include "app/FrmConfiguration.h"
#include "app/EnergyPage.h"
#include "app/GraphPage.h"
#include "i18n/MainWindowRules.h"
#include "app/InterfaceLanguage.h"
#include "app/PageLayout.h"
#include "app/Preferences.h"
#include "app/ProjectStore.h"
#include "app/RecentFilesMenu.h"
#include "app/RoomsDock.h"
#include "app/PsychroPage.h"
#include "app/ResultsPage.h"
#include "app/SelectionPage.h"
#include "app/TempConditionsPanel.h"
#include "app/SelectionUndo.h"
#include "app/UserPrompts.h"
#include "app/WheelFocus.h"
#include "air/ValueFormatting.h"
#include "engine/FamilyTraits.h"
#include "engine/SelectionModel.h"
#include "engine/UnitDataSheet.h"
#include "foundation/VersionInfo.h"
#include "i18n/BaseMsgMan.h"
#include "i18n/MessageTexts.h"
#include "platform/Resources.h"
#include "platform/SettingsRoots.h"
#include "platform/SettingsStore.h"
#include "schedule/ScheduleEditor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QVBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iostream>

namespace aw::app {
namespace {

using i18n::DialogButton;

const QString kOpenFilter =
  QStringLiteral("Airwright Projects and Schedules (*.awr *.awrs)|*.awr;*.awrs|Airwright Project Files (*.awr)|*.awr|"
                 "Airwright Schedules (*.awrs)|*.awrs");
const QString kSaveScheduleFilter = QStringLiteral("Airwright Schedules (*.awrs)|*.awrs|All files (*.*)|*.*");
const QString kSaveFilter = QStringLiteral("Airwright Project files (*.awr)|*.awr|All files (*.*)|*.*");

// A page of the window that asks its contents for their sizes only once it
// has been shown: the tab widget asks every page for its size, and measuring
// the texts of pages nobody has looked at yet was a large part of the
// program's start-up. The window's size comes from the page shown.
class TPage final : public QWidget
{
public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return v_shown ? QWidget::sizeHint() : QSize(0, 0); }
  QSize minimumSizeHint() const override { return v_shown ? QWidget::minimumSizeHint() : QSize(0, 0); }

protected:
  void showEvent(QShowEvent* event) override
  {
    if (!v_shown) {
      v_shown = true;
      updateGeometry();
    }
    QWidget::showEvent(event);
  }

private:
  bool v_shown = false;
};

QWidget* AddPage(QTabWidget* pages, const char* szObjectName, const QString& szCaption)
{
  auto* page = new TPage(pages);
  page->setObjectName(QString::fromLatin1(szObjectName));
  pages->addTab(page, szCaption);
  return page;
}

// Fills a page with its frame, which takes the whole page.
template <class Frame>
Frame* FillPage(QWidget* page)
{
  auto* layout = new QVBoxLayout(page);
  auto* frame = new Frame(page);
  layout->addWidget(frame);
  return frame;
}

// Fills a page with a paint box of that name, which takes the whole page.
template <class Box, class... Args>
Box* FillPageWithBox(QWidget* page, const char* szObjectName, Args... args)
{
  auto* layout = new QVBoxLayout(page);
  auto* box = new Box(page, args...);
  box->setObjectName(QString::fromLatin1(szObjectName));
  layout->addWidget(box);
  return box;
}

} // namespace

TDlgSelect::TDlgSelect(QStringList arguments, QWidget* parent)
  : QMainWindow(parent), v_arguments(std::move(arguments))
{
  setObjectName(QStringLiteral("TDlgSelect"));
  setWindowTitle(QStringLiteral("Airwright"));
  // The window's texts are numbered messages; registering again changes nothing.
  i18n::RegisterProgramMessages();
  v_ownStore = std::make_unique<BrisaProjectStore>(*this);
  v_projectStore = v_ownStore.get();
  CreatePages();
  CreateCommands();
  UndoCoversTheSchedule();
  CreateToolbar();
  CreateMenuBar();
  statusBar()->setObjectName(QStringLiteral("Ctl_StatusBar"));
  ConnectCommands();
  FrameFocusedLists(this);
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
    InstallWheelFocusRule(*application);

  // The loaded hook tints the lists and translates every form with the interface glossary.
  InstallInterfaceGlossary();
  SetChanged(false);
  resize(1024, 720);
  CentreOnScreen();
  BuildStartupSequence();
}

TDlgSelect::~TDlgSelect()
{
  StopListeningToUnitChanges();
  CloseSchedule();
  // The pages refer to the model's inputs: they go before the model does.
  delete Ctl_Pages;
  Ctl_Pages = nullptr;
}

void TDlgSelect::CreatePages()
{
  Ctl_Pages = new QTabWidget(this);
  Ctl_Pages->setObjectName(QStringLiteral("Ctl_Pages"));
  Tab_Selection = AddPage(Ctl_Pages, "Tab_Selection", QStringLiteral("Selection"));
  v_selectionPage = FillPage<TFraSelectionPage>(Tab_Selection);
  Tab_Psychrometrics = AddPage(Ctl_Pages, "Tab_Psychrometrics", QStringLiteral("Psychrometrics"));
  v_psychroPage = FillPage<TFraPsychroPage>(Tab_Psychrometrics);
  Tab_Results = AddPage(Ctl_Pages, "Tab_Results", QStringLiteral("Results"));
  v_resultsPage = FillPage<TFraResultsPage>(Tab_Results);
  Tab_Database = AddPage(Ctl_Pages, "Tab_Database", QStringLiteral("Database"));
  Tab_Fan = AddPage(Ctl_Pages, "Tab_Fan", QStringLiteral("Fan Characteristics"));
  PB_ESPGraph = FillPageWithBox<TGraphBox>(Tab_Fan, "PB_ESPGraph", charts::TGraphKind::Fan);
  Tab_Efficiencies = AddPage(Ctl_Pages, "Tab_Efficiencies", QStringLiteral("Exchange Efficiencies"));
  PB_EffGraph = FillPageWithBox<TGraphBox>(Tab_Efficiencies, "PB_EffGraph", charts::TGraphKind::Efficiency);
  Tab_EffCorrect = AddPage(Ctl_Pages, "Tab_EffCorrect", QStringLiteral("Efficiency Corrections"));
  PB_EffCorrect = FillPageWithBox<TGraphBox>(Tab_EffCorrect, "PB_EffCorrect", charts::TGraphKind::Correction);
  Tab_Configuration = AddPage(Ctl_Pages, "Tab_Configuration", QStringLiteral("Configuration"));
  PB_Configuration = FillPageWithBox<TConfigurationBox>(Tab_Configuration, "PB_Configuration");
  Tab_Energy = AddPage(Ctl_Pages, "Tab_Energy", QStringLiteral("Annual Energy"));
  v_energyPage = FillPage<TFraEnergyPage>(Tab_Energy);
  setCentralWidget(Ctl_Pages);
  connect(Ctl_Pages, &QTabWidget::currentChanged, this, &TDlgSelect::Ctl_PagesChange);
  connect(v_psychroPage, &TFraPsychroPage::ModeChanged, this, [this] {
    if (Ctl_Pages->currentWidget() == Tab_Psychrometrics && UnitSelected())
      PlaceTempConditionsOnChart();
  });
}

QAction* TDlgSelect::AddCommand(const char* szObjectName, const QString& szCaption, const QString& szHint)
{
  auto* action = new QAction(szCaption, AM_Commands);
  action->setObjectName(QString::fromLatin1(szObjectName));
  if (!szHint.isEmpty()) {
    action->setStatusTip(szHint);
    action->setToolTip(szHint);
  }
  // Each command is enabled once its handler exists.
  action->setEnabled(false);
  return action;
}

void TDlgSelect::CreateCommands()
{
  AM_Commands = new QObject(this);
  AM_Commands->setObjectName(QStringLiteral("AM_Commands"));
  ACF_New = AddCommand("ACF_New", QStringLiteral("New"), QStringLiteral("Creates a new Airwright project"));
  ACF_Open = AddCommand("ACF_Open", QStringLiteral("Open..."), QStringLiteral("Opens an Airwright project file"));
  ACF_Save = AddCommand("ACF_Save", QStringLiteral("Save..."), QStringLiteral("Saves an Airwright project file"));
  ACF_SaveAs = AddCommand("ACF_SaveAs", QStringLiteral("Save As..."), QStringLiteral("Saves the project under another name"));
  ACF_New->setShortcut(QKeySequence::New);
  ACF_Open->setShortcut(QKeySequence::Open);
  ACF_Save->setShortcut(QKeySequence::Save);
  ACF_SaveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  addAction(ACF_SaveAs); // not on the tool bar: its shortcut works through the window
  ACF_Exit = AddCommand("ACF_Exit", QStringLiteral("Exit"), QStringLiteral("Quits the Airwright selection program"));
  ACF_Report = AddCommand("ACF_Report", QStringLiteral("Report..."),
                          QStringLiteral("Creates a report about the selected ventilation device"));
  ACT_BillOfMaterials = AddCommand("ACT_BillOfMaterials", QStringLiteral("Material List XML Export..."),
                                   QStringLiteral("Material List XML Export"));
  ACF_Distributor = AddCommand("ACF_Distributor", QStringLiteral("Distributor"),
                               QStringLiteral("Defines the distributor data"));
  ACF_Preferences = AddCommand("ACF_Preferences", QStringLiteral("Preferences"),
                               QStringLiteral("Defines the preferences"));
  ACH_About = AddCommand("ACH_About", QStringLiteral("About"), QString());
  ACH_Help = AddCommand("ACH_Help", QStringLiteral("Help on This Page"),
                        QStringLiteral("Opens the manual at the chapter of the page shown"));
  ACH_Help->setShortcut(QKeySequence::HelpContents);
  addAction(ACH_Help); // F1 works wherever the focus is in the window
  ACF_Report->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
  ACF_Exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  ACE_Undo = AddCommand("ACE_Undo", QStringLiteral("Undo"), QStringLiteral("Takes back the last change"));
  ACE_Redo = AddCommand("ACE_Redo", QStringLiteral("Redo"), QStringLiteral("Makes the change taken back again"));
  ACE_Undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  ACE_Redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  v_undo = new TSelectionUndo(ACE_Undo, ACE_Redo, [this](bool bAtSaved) { SelectionRestored(bAtSaved); }, this);
  CreateScheduleCommands();
  SetCommandIcons();
}

void TDlgSelect::ConnectCommands()
{
  const std::pair<QAction*, void (TDlgSelect::*)()> handlers[] = {
    {ACF_New, &TDlgSelect::ACF_NewExecute},   {ACF_Open, &TDlgSelect::ACF_OpenExecute},
    {ACF_Save, &TDlgSelect::ACF_SaveExecute}, {ACF_SaveAs, &TDlgSelect::ACF_SaveAsExecute},
    {ACF_Exit, &TDlgSelect::CloseProgram},
    {ACF_Preferences, &TDlgSelect::ACF_PreferencesExecute},
    {ACH_About, &TDlgSelect::ACH_AboutExecute},
    {ACH_Help, &TDlgSelect::ACH_HelpExecute},
    {ACF_Report, &TDlgSelect::ACF_ReportExecute},
    {ACF_Distributor, &TDlgSelect::ACF_DistributorExecute},
    {ACT_BillOfMaterials, &TDlgSelect::ACT_BillOfMaterialsExecute},
    {ACF_NewSchedule, &TDlgSelect::ACF_NewScheduleExecute},
    {ACF_ImportRoomBook, &TDlgSelect::ACF_ImportRoomBookExecute},
    {ACF_AddProjectToSchedule, &TDlgSelect::ACF_AddProjectToScheduleExecute},
    {ACF_ExportSchedule, &TDlgSelect::ACF_ExportScheduleExecute},
    {ACF_ExportCombinedReport, &TDlgSelect::ACF_ExportCombinedReportExecute},
    {ACF_ExportMaterials, &TDlgSelect::ACF_ExportMaterialsExecute},
  };
  for (const auto& [action, handler] : handlers) {
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, handler);
  }
  UpdateScheduleCommands(); // the exports wait for a schedule
}

void TDlgSelect::CreateToolbar()
{
  Ctl_Toolbar = addToolBar(QStringLiteral("Commands"));
  Ctl_Toolbar->setObjectName(QStringLiteral("Ctl_Toolbar"));
  Ctl_Toolbar->setMovable(false);
  Ctl_Toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (QAction* action : {ACF_New, ACF_Open, ACF_Save, ACF_Exit, ACF_Report, ACT_BillOfMaterials, ACF_Distributor,
                          ACF_Preferences, ACH_About})
    Ctl_Toolbar->addAction(action);

  // The recent-file list fills this menu.
  Mnu_PopupReopen = new QMenu(this);
  Mnu_PopupReopen->setObjectName(QStringLiteral("Mnu_PopupReopen"));
  if (auto* openButton = qobject_cast<QToolButton*>(Ctl_Toolbar->widgetForAction(ACF_Open))) {
    openButton->setMenu(Mnu_PopupReopen);
    openButton->setPopupMode(QToolButton::MenuButtonPopup);
  }

  GiveToolButtonItsOwnHint(ACF_Save, QStringLiteral("Saves an Airwright project file"));
  GiveToolButtonItsOwnHint(ACF_Exit, QStringLiteral("Quits the Airwright  selection program"));
  AddMakerLogo();
}

// The maker's logo at the right end of the tool bar opens the maker's web site.
void TDlgSelect::AddMakerLogo()
{
  auto* spacer = new QWidget(Ctl_Toolbar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  Ctl_Toolbar->addWidget(spacer);
  auto* logo = new QToolButton(Ctl_Toolbar);
  logo->setObjectName(QStringLiteral("Img_KorvathLogo"));
  logo->setAutoRaise(true);
  logo->setToolTip(TranslatedText(QStringLiteral("The maker's web site")));
  logo->setCursor(Qt::PointingHandCursor);
  QPixmap picture;
  if (const std::optional<platform::ResourceBytes> bytes = platform::Resources::Find("TALOLogo"))
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()));
  if (picture.isNull()) {
    logo->setText(QStringLiteral("Korvath"));
  } else {
    const int height = 2 * fontMetrics().height();
    logo->setIcon(QIcon(picture));
    logo->setIconSize(QSize(picture.width() * height / std::max(1, picture.height()), height));
  }
  connect(logo, &QToolButton::clicked, this, [] { OpenWebAddress(MakerWebAddress()); });
  Ctl_Toolbar->addWidget(logo);
}

// A tool button copies its action's hint whenever the action changes (enabled,
// caption, ...), so the button's own hint is put back after every change.
void TDlgSelect::GiveToolButtonItsOwnHint(QAction* action, const QString& szHint)
{
  QWidget* button = Ctl_Toolbar->widgetForAction(action);
  if (!button)
    return;
  // Applied again whenever the action changes (its translation among them),
  // so in the interface language of that moment.
  auto apply = [button, szHint] {
    button->setToolTip(TranslatedText(szHint));
    button->setStatusTip(TranslatedText(szHint));
  };
  apply();
  connect(action, &QAction::changed, button, apply);
}

void TDlgSelect::CentreOnScreen()
{
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect area = screen->geometry();
  const int top = std::max(0, (area.height() - height()) / 2);
  const int left = (area.width() - width()) / 2;
  move(area.left() + left, area.top() + top);
}

void TDlgSelect::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  if (!v_startupScheduled) {
    v_startupScheduled = true;
    // Queued, so that the window is on screen before the start-up works and
    // an end of the program reaches a running event loop.
    QTimer::singleShot(0, this, &TDlgSelect::RunStartup);
  }
}

void TDlgSelect::RunStartup()
{
  if (v_startupFinished)
    return;
  v_startupScheduled = true;
  v_startupFinished = true;
  std::optional<int> stop =
    v_startup.Run([this](const StartupStage& stage, const std::string& szWhat) { ReportStartupFailure(stage, szWhat); });
  if (stop)
    emit StartupStopped(*stop);
}

void TDlgSelect::ReportStartupFailure(const StartupStage& stage, const std::string& szWhat)
{
  UserPrompts::Current().ShowMessage(TranslatedText(QStringLiteral("Airwright cannot start: %1 failed (%2)."))
                                       .arg(QString::fromStdString(stage.szName), QString::fromStdString(szWhat)));
}

void TDlgSelect::SetProjectStore(ProjectStore* store)
{
  v_projectStore = store ? store : v_ownStore.get();
}

void TDlgSelect::ShowPagesForFamily(int nFamilyCode)
{
  const CTFamilyTraits& traits = FamilyTraits(nFamilyCode);
  Ctl_Pages->setTabVisible(Ctl_Pages->indexOf(Tab_Efficiencies), traits.bExchanger);
  Ctl_Pages->setTabVisible(Ctl_Pages->indexOf(Tab_EffCorrect), traits.bExchanger);
  Ctl_Pages->setTabVisible(Ctl_Pages->indexOf(Tab_Configuration), traits.bConfigurationPage);
}

bool TDlgSelect::UnitSelected() const
{
  return v_model && v_model->CurrentBrisa();
}

void TDlgSelect::TellPagesWhichIsShown(int nIndex)
{
  QWidget* page = Ctl_Pages->widget(nIndex);
  v_psychroPage->PageShown(page == Tab_Psychrometrics);
  v_energyPage->PageShown(page == Tab_Energy && UnitSelected());
  if (page == Tab_Psychrometrics && UnitSelected())
    PlaceTempConditionsOnChart();
  else if (page == Tab_Selection || !UnitSelected())
    v_selectionPage->RestoreTempConditions();
}

void TDlgSelect::Ctl_PagesChange(int nIndex)
{
  TellPagesWhichIsShown(nIndex);
  // Without a unit only the (empty) chart page can be shown.
  if (!FillPageContent(Ctl_Pages->widget(nIndex)))
    Ctl_Pages->setCurrentWidget(Tab_Selection);
}

void TDlgSelect::PlaceTempConditionsOnChart()
{
  v_selectionPage->RestoreTempConditions();
  v_psychroPage->HoldTempConditions(v_psychroPage->CoolingShown()
                                      ? static_cast<QWidget*>(v_selectionPage->CoolConditions())
                                      : v_selectionPage->HeatConditions());
}

// Made when first shown: many sessions never look at it.
TFraDatabasePage* TDlgSelect::DatabasePage()
{
  if (!v_databasePage) {
    v_databasePage = FillPage<TFraDatabasePage>(Tab_Database);
    v_databasePage->show(); // at once, also when its page is already on screen
    TBasicDialog::CallLoadedHook(v_databasePage);
    TBasicDialog::InitMouseHints(v_databasePage);
  }
  return v_databasePage;
}

bool TDlgSelect::FillPageContent(QWidget* page)
{
  if (page == Tab_Psychrometrics) // with or without a unit (then an empty chart)
    v_psychroPage->RebuildPsychroChart();
  if (UnitSelected()) {
    if (page == Tab_Results)
      v_resultsPage->FillOptions();
    else if (page == Tab_Database)
      DatabasePage()->FillDatabasePage(PickedUnitDataSheet(*v_model));
    else
      RefreshDrawings();
    return true;
  }
  return page == Tab_Selection || page == Tab_Psychrometrics;
}

QString TDlgSelect::ProjectFolder() const
{
  // The project folder of the preferences, when it names an existing folder.
  return QString::fromStdString(ExistingFolder(CurrentPreferences().szProjectPath));
}

QString TDlgSelect::ReportFolder() const
{
  return QString::fromStdString(ExistingFolder(CurrentPreferences().szReportPath));
}

bool TDlgSelect::SaveTo(const QString& szFileName)
{
  if (v_schedule ? !SaveScheduleTo(szFileName) : !v_projectStore->SaveProject(szFileName))
    return false;
  SetProjectFileName(szFileName);
  SetChanged(false);
  v_undo->MarkSaved();
  RememberRecentFile(szFileName);
  return true;
}

bool TDlgSelect::OpenProjectFile(const QString& szFileName)
{
  if (QFileInfo(szFileName).suffix().compare(QStringLiteral("awrs"), Qt::CaseInsensitive) == 0)
    return OpenScheduleFile(szFileName);
  Ctl_Pages->setCurrentWidget(Tab_Selection);
  if (!v_projectStore->OpenProject(szFileName))
    return false;
  CloseSchedule();
  SetProjectFileName(szFileName);
  SetChanged(false);
  StartHistory();
  RememberRecentFile(szFileName);
  return true;
}

bool TDlgSelect::SaveProjectAs()
{
  FileRequest request;
  request.parent = this;
  request.szTitle = QStringLiteral("Enter a file name to save the current Airwright data");
  request.szFilter = v_schedule ? kSaveScheduleFilter : kSaveFilter;
  request.szDefaultExtension = QString::fromLatin1(v_schedule ? "awrs" : "awr");
  request.szFolder = ProjectFolder();
  request.szFileName = GetProjectFileName();
  const QString file = UserPrompts::Current().ChooseSaveFile(request);
  return !file.isEmpty() && SaveTo(file);
}

bool TDlgSelect::SaveCurrentProject()
{
  return GetProjectFileName().isEmpty() ? SaveProjectAs() : SaveTo(GetProjectFileName());
}

bool TDlgSelect::AskSaveChanges()
{
  if (!v_dataHaveChanged)
    return true;
  // With Cancel, as on closing: Escape answers Cancel and stops the command,
  // so that a reflexive Escape never counts as No and loses the work.
  const int answer = TBaseMsg::DisplayQuestion(this, i18n::kMsgProjectNotSaved,
                                               {DialogButton::Yes, DialogButton::No, DialogButton::Cancel});
  if (answer == i18n::Info(DialogButton::No).nReturnCode)
    return true;
  // Yes: go on only when the project was saved, so that no answer loses it.
  return answer == i18n::Info(DialogButton::Yes).nReturnCode && SaveCurrentProject();
}

void TDlgSelect::ACF_NewExecute()
{
  if (!AskSaveChanges())
    return;
  CloseSchedule();
  SetProjectFileName(QString());
  Ctl_Pages->setCurrentWidget(Tab_Selection);
  Ctl_Pages->setFocus(Qt::OtherFocusReason);
  InitialiseInputs();
  v_projectStore->InitialiseInputs();
  SetChanged(false);
  StartHistory();
  v_recentFiles->UpdateMenu();
}

void TDlgSelect::ACF_OpenExecute()
{
  if (!AskSaveChanges())
    return;
  FileRequest request;
  request.parent = this;
  request.szTitle = QStringLiteral("Enter a file name to load project data from");
  request.szFilter = kOpenFilter;
  request.szDefaultExtension = QStringLiteral("awr");
  request.szFolder = ProjectFolder();
  const QString file = UserPrompts::Current().ChooseOpenFile(request);
  if (!file.isEmpty())
    OpenProjectFile(file);
}

// Save keeps the project's file when it has one; Save As always asks.
void TDlgSelect::ACF_SaveExecute()
{
  SaveCurrentProject();
}

void TDlgSelect::ACF_SaveAsExecute()
{
  SaveProjectAs();
}

void TDlgSelect::SetProjectFileName(const QString& szFileName)
{
  v_projectFileName = szFileName;
  UpdateCaption();
}

void TDlgSelect::SetChanged(bool bChanged)
{
  v_dataHaveChanged = bChanged;
  setWindowModified(bChanged);
  if (bChanged)
    RefreshDrawings();
}

void TDlgSelect::RefreshDrawings()
{
  for (TDrawingBox* box : std::initializer_list<TDrawingBox*>{PB_ESPGraph, PB_EffGraph, PB_EffCorrect, PB_Configuration})
    if (box)
      box->Invalidate();
}

void TDlgSelect::UpdateCaption()
{
  const QString caption = v_caption.isEmpty() ? QStringLiteral("Airwright") : v_caption;
  QString name = v_projectFileName.isEmpty() ? QString() : QFileInfo(v_projectFileName).fileName();
  // A schedule is named by its file, else by its project; the room worked on follows.
  if (v_schedule) {
    if (name.isEmpty())
      name = v_schedule->Schedule().szProjectName.empty()
               ? TranslatedText(QStringLiteral("New Schedule"))
               : QString::fromStdString(v_schedule->Schedule().szProjectName);
    if (const std::optional<std::size_t> current = v_schedule->Current()) {
      const schedule::CTScheduleRoom& room = v_schedule->Schedule().rooms[*current];
      name += QStringLiteral("[*] – ") + QString::fromStdString(room.szTag) +
              (room.szName.empty() ? QString() : QStringLiteral(" ") + QString::fromStdString(room.szName));
      setWindowTitle(name + QStringLiteral(" - ") + caption);
      return;
    }
  }
  // "[*]" is where the desktop marks unsaved changes.
  setWindowTitle(name.isEmpty() ? caption + QStringLiteral("[*]") : name + QStringLiteral("[*] - ") + caption);
}

void TDlgSelect::ACF_PreferencesExecute()
{
  // The dialog's units take effect one group after the other; the window
  // follows once, after all of them.
  v_converting = true;
  TFrm_Preferences dialog(this, platform::SettingsStore::User());
  const int code = dialog.Execute();
  v_converting = false;
  if (code == i18n::kReturnOK) {
    UnitsChanged();
    v_energyPage->PricesChanged();
  }
}

void TDlgSelect::ACH_AboutExecute()
{
  const std::string text = AboutText(i18n::GetUnicodeString(i18n::kMsgProgramName), v_databaseVersion.toStdString(),
                                     CTVersionUtils::ConfigurationName());
  UserPrompts::Current().ShowPlainDialog(this, QStringLiteral("About"), QString::fromStdString(text));
}

bool TDlgSelect::ConfirmClose()
{
  if (!v_dataHaveChanged)
    return true;
  const int answer = TBaseMsg::DisplayQuestion(this, i18n::kMsgProjectNotSaved,
                                               {DialogButton::Yes, DialogButton::No, DialogButton::Cancel});
  if (answer == i18n::Info(DialogButton::Yes).nReturnCode)
    return SaveCurrentProject(); // a save that was cancelled or failed keeps the window open
  return answer == i18n::Info(DialogButton::No).nReturnCode;
}

void TDlgSelect::CloseProgram()
{
  if (!ConfirmClose())
    return;
  // Only now that the close is confirmed may the window give up its glossary
  // and its recent-file menu.
  v_closeConfirmed = true;
  close();
}

void TDlgSelect::closeEvent(QCloseEvent* event)
{
  // A close request of the window frame asks as Exit does (Qt ignores a
  // close() from inside this handler, so the answer decides here).
  if (!v_closeConfirmed && !ConfirmClose()) {
    event->ignore();
    return;
  }
  v_closeConfirmed = true;
  event->accept();
}

namespace {

// FOLDER/NN-NAME.png of the widget as it is painted.
bool SavePicture(QWidget& widget, const QString& szFolder, int nNumber, const QString& szName)
{
  const QString file =
    QDir(szFolder).filePath(QStringLiteral("%1-%2.png").arg(nNumber, 2, 10, QLatin1Char('0')).arg(szName));
  if (widget.grab().save(file, "PNG"))
    return true;
  std::cerr << "airwright: cannot write " << file.toStdString() << "\n";
  return false;
}

} // namespace

bool TDlgSelect::SaveScreenshots(const QString& szFolder)
{
  if (!QDir().mkpath(szFolder)) {
    std::cerr << "airwright: cannot create the folder " << szFolder.toStdString() << "\n";
    return false;
  }
  const int current = Ctl_Pages->currentIndex();
  bool ok = true;
  int number = 0;
  for (int i = 0; i < Ctl_Pages->count(); ++i) {
    if (!Ctl_Pages->isTabVisible(i))
      continue;
    // Each page is filled as a page change fills it, but shown even without
    // a unit: the picture then shows what the page holds without one.
    {
      const QSignalBlocker blocker(Ctl_Pages);
      Ctl_Pages->setCurrentIndex(i);
    }
    TellPagesWhichIsShown(i);
    FillPageContent(Ctl_Pages->widget(i));
    // Each nested layout asks its parent to lay out again in an event of its
    // own: a few rounds let the filled texts reach the page's geometry.
    for (int round = 0; round < 4; ++round)
      QApplication::processEvents();
    ok = SavePicture(*this, szFolder, ++number, Ctl_Pages->widget(i)->objectName()) && ok;
  }
  {
    const QSignalBlocker blocker(Ctl_Pages);
    Ctl_Pages->setCurrentIndex(current);
  }
  TellPagesWhichIsShown(current);
  return SaveDialogScreenshots(szFolder, number) && ok;
}

bool TDlgSelect::SaveDialogScreenshots(const QString& szFolder, int nNumber)
{
  // The Preferences dialog as the command shows it, each page; it closes without storing.
  TFrm_Preferences dialog(this, platform::SettingsStore::User());
  dialog.Loaded();
  dialog.show();
  bool ok = true;
  for (int i = 0; i < dialog.Pages()->count(); ++i) {
    dialog.Pages()->setCurrentIndex(i);
    for (int round = 0; round < 4; ++round)
      QApplication::processEvents();
    ok = SavePicture(dialog, szFolder, ++nNumber, dialog.objectName() + "-" + dialog.Pages()->widget(i)->objectName()) &&
         ok;
  }
  dialog.Btn_CancelClick();

  // The floating configuration window over the chart page.
  v_psychroPage->Btn_ConfigurationClick();
  TFrm_Configuration* config = v_psychroPage->ConfigurationWindow();
  for (int round = 0; round < 4; ++round)
    QApplication::processEvents();
  ok = SavePicture(*config, szFolder, ++nNumber, config->objectName()) && ok;
  config->close();
  return ok;
}

} // namespace aw::app
