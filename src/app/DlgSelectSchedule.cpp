// The main window's side of a room schedule: the Rooms panel beside the
// pages, the room worked on shown on every page, the schedule's file
// commands, the room book import and the exports of the whole building.

#include "app/DlgSelect.h"
#include "app/BasicDialog.h"

#include "app/BaseMsgDialog.h"
#include "app/InterfaceLanguage.h"
#include "app/ProgressWindows.h"
#include "app/ProjectStore.h"
#include "app/RecentFilesMenu.h"
#include "app/ResultsPage.h"
#include "app/RoomsDock.h"
#include "app/SelectionUndo.h"
#include "app/UserPrompts.h"
#include "engine/SelectionModel.h"
#include "render/ScheduleOutputs.h"
#include "schedule/RoomBook.h"
#include "schedule/ScheduleEditor.h"
#include "schedule/ScheduleFile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <any>

namespace aw::app {

using schedule::CTSchedule;
using schedule::CTScheduleEditor;
using schedule::CTScheduleRoom;

namespace {

// Filters are "Description (patterns)|patterns" pairs joined by |, the form FileRequest takes.
const QString kScheduleFilter = QStringLiteral("Airwright Schedules (*.awrs)|*.awrs");
const QString kRoomBookFilter = QStringLiteral("Room Books (*.csv *.xlsx)|*.csv;*.xlsx");
// xlsx comes first, matching the default extension that ACF_ExportScheduleExecute passes.
const QString kScheduleExportFilter =
  QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx|CSV (*.csv)|*.csv|Rich Text (*.rtf)|*.rtf|PDF (*.pdf)|*.pdf");
const QString kReportFilter = QStringLiteral("PDF (*.pdf)|*.pdf|Rich Text (*.rtf)|*.rtf");
const QString kMaterialsFilter = QStringLiteral("Material List (*.xml)|*.xml|Excel Workbook (*.xlsx)|*.xlsx");

// completeBaseName drops only the last suffix, so "Plant.rev2.awrs" gives "Plant.rev2".
std::string Stem(const QString& szFileName)
{
  return QFileInfo(szFileName).completeBaseName().toStdString();
}

// Long work over the rooms of a schedule, shown with the tag of the room being worked on.
render::CTWorkWatch WatchOf(TLongWork& work, const CTSchedule& schedule)
{
  // The watch holds references to work and schedule, so it must not be used after either is gone;
  // here it lives only within one export call.
  render::CTWorkWatch watch;
  // done is the index of the room being worked on; once it reaches the room count the tag shown is
  // empty.
  watch.Progress = [&work, &schedule](std::size_t done, std::size_t all) {
    work.Step(done, all, done < schedule.rooms.size() ? QString::fromStdString(schedule.rooms[done].szTag) : QString());
  };
  watch.Cancelled = [&work] { return work.Cancelled(); };
  return watch;
}

} // namespace

void TDlgSelect::CreateScheduleCommands()
{
  // These actions must exist before SetCommandIcons and CreateMenuBar, which use the pointers
  // directly.
  ACF_NewSchedule = AddCommand("ACF_NewSchedule", QStringLiteral("New Schedule"),
                               QStringLiteral("Starts a schedule of rooms, each with a unit of its own"));
  ACF_ImportRoomBook = AddCommand("ACF_ImportRoomBook", QStringLiteral("Import Room Book..."),
                                  QStringLiteral("Adds the rooms of a room book (CSV or XLSX) to the schedule"));
  ACF_AddProjectToSchedule =
    AddCommand("ACF_AddProjectToSchedule", QStringLiteral("Add Current Project to Schedule"),
               QStringLiteral("Adds the selection shown as a room of the schedule"));
  ACF_ExportSchedule = AddCommand("ACF_ExportSchedule", QStringLiteral("Equipment Schedule..."),
                                  QStringLiteral("Writes the equipment schedule of all rooms"));
  ACF_ExportCombinedReport = AddCommand("ACF_ExportCombinedReport", QStringLiteral("Combined Report..."),
                                        QStringLiteral("Writes one report of all rooms"));
  ACF_ExportMaterials = AddCommand("ACF_ExportMaterials", QStringLiteral("Material List for All Rooms..."),
                                   QStringLiteral("Writes the material list of all rooms added up"));
}

// Made when the first schedule opens: most sessions never show it, and its
// table was a noticeable part of the start-up.
void TDlgSelect::CreateRoomsDock()
{
  // The dock starts hidden; InstallSchedule shows it.
  v_roomsDock = new TRoomsDock(this);
  addDockWidget(Qt::LeftDockWidgetArea, v_roomsDock);
  v_roomsDock->hide();
  // Connected once only, because InstallSchedule makes the dock only when v_roomsDock is still
  // null.
  ConnectRoomsDock();
  // Made after the window was translated: it takes the interface language now.
  TBasicDialog::CallLoadedHook(v_roomsDock);
}

void TDlgSelect::UndoCoversTheSchedule()
{
  // The first function is called to capture the schedule state kept with an undo record, and the
  // second restores it. With no schedule an empty std::any is stored; restoring an empty or
  // foreign state does nothing, because the pointer form of any_cast gives null.
  v_undo->SetCompanion(
    [this]() -> std::any {
      if (!v_schedule)
        return {};
      return v_schedule->State();
    },
    [this](const std::any& state) {
      const auto* scheduleState = std::any_cast<schedule::CTScheduleState>(&state);
      if (!v_schedule || !scheduleState)
        return;
      v_schedule->Restore(*scheduleState, *v_model);
      // The dock and the caption are redrawn to match the restored rooms.
      v_roomsDock->Refresh();
      UpdateCaption();
    });
}

void TDlgSelect::ConnectRoomsDock()
{
  connect(v_roomsDock, &TRoomsDock::RoomChosen, this, &TDlgSelect::ChooseRoom);
  connect(v_roomsDock, &TRoomsDock::AddRequested, this, [this] {
    // The new empty room is loaded into the model, so the reload in ScheduleEdited shows it on the
    // pages.
    const std::size_t room = v_schedule->AddRoom(CTScheduleRoom{});
    v_schedule->LoadRoom(room, *v_model);
    ScheduleEdited(TranslatedText(QStringLiteral("Add")), true);
  });
  connect(v_roomsDock, &TRoomsDock::DuplicateRequested, this, [this](std::size_t room) {
    v_schedule->LoadRoom(v_schedule->DuplicateRoom(room), *v_model);
    ScheduleEdited(TranslatedText(QStringLiteral("Duplicate")), true);
  });
  connect(v_roomsDock, &TRoomsDock::DeleteRequested, this, [this](std::size_t room) {
    // Checked before deleting, because afterwards the index no longer names the same room; the
    // model is reloaded only when the deleted room was the one shown.
    const bool bCurrent = v_schedule->Current() == room;
    v_schedule->DeleteRoom(room);
    ScheduleEdited(TranslatedText(QStringLiteral("Delete")), bCurrent);
  });
  connect(v_roomsDock, &TRoomsDock::MoveRequested, this, [this](std::size_t from, std::size_t to) {
    // Moving rooms does not change the data shown, so nothing is reloaded.
    v_schedule->MoveRoom(from, to);
    ScheduleEdited(TranslatedText(QStringLiteral("Move")), false);
  });
  connect(v_roomsDock, &TRoomsDock::FirstSolutionRequested, this, [this] {
    // Needs a room being worked on.
    if (!v_schedule->Current())
      return;
    v_schedule->UseFirstSolution(*v_model);
    ScheduleEdited(TranslatedText(QStringLiteral("Use first solution")), false);
    // ScheduleEdited is told not to reload, so the changed model is put on the pages here.
    ShowModelOnPages();
  });
  connect(v_roomsDock, &TRoomsDock::TagEdited, this, [this](std::size_t room, const QString& tag) {
    // A returned message means the tag was refused: the row is redrawn with the stored tag and no
    // undo step is recorded.
    if (const auto message = v_schedule->SetTag(room, tag.toStdString())) {
      TBaseMsg::DisplayError(this, message->nMsgNo, message->params);
      v_roomsDock->RefreshRoom(room);
      return;
    }
    ScheduleEdited(TranslatedText(QStringLiteral("Tag")), false);
  });
  connect(v_roomsDock, &TRoomsDock::NameEdited, this, [this](std::size_t room, const QString& name) {
    v_schedule->SetName(room, name.toStdString());
    ScheduleEdited(TranslatedText(QStringLiteral("Name")), false);
  });
  connect(v_roomsDock, &TRoomsDock::AirflowEdited, this,
          [this](std::size_t room, TRoomsDock::TColumn column, std::optional<double> airflow) {
            // Only the edited column takes the new value and the other total is passed on as
            // stored. For example, supply set to 250 with a stored exhaust of 240 calls
            // SetTotalAirflows(room, 250, 240).
            const schedule::CTRoomInputs& in = v_schedule->Schedule().rooms[room].inputs;
            const bool bSupply = column == TRoomsDock::colSupply;
            v_schedule->SetTotalAirflows(room, bSupply ? airflow : in.TotalSupply_ls,
                                         bSupply ? in.TotalExhaust_ls : airflow);
            // The model is reloaded only when the edited room is the one shown.
            ScheduleEdited(TranslatedText(QString::fromLatin1(bSupply ? "Supply" : "Exhaust")),
                           v_schedule->Current() == room);
          });
}

void TDlgSelect::UpdateScheduleCommands()
{
  const bool bOpen = v_schedule != nullptr;
  // All three exports read the open schedule, so they are usable only while one is open.
  for (QAction* action : {ACF_ExportSchedule, ACF_ExportCombinedReport, ACF_ExportMaterials})
    action->setEnabled(bOpen);
}

void TDlgSelect::ChooseRoom(std::size_t nRoom)
{
  // Choosing the room already shown does nothing, so no reload and no undo change happen.
  if (!v_schedule || !v_model || v_schedule->Current() == nRoom)
    return;
  v_schedule->LoadRoom(nRoom, *v_model);
  ShowModelOnPages();
  // The page shown builds its content anew (the Results page its options, the Database page its sheet).
  if (!FillPageContent(Ctl_Pages->currentWidget()))
    Ctl_Pages->setCurrentWidget(Tab_Selection);
  // Switching rooms calls Amend rather than Record, so no new named undo step is made.
  v_undo->Amend();
  UpdateCaption();
}

void TDlgSelect::ScheduleFollowsSelection()
{
  // Without a schedule or a room being worked on, selection edits stay in the model only.
  if (!v_schedule || !v_schedule->Current())
    return;
  // The current room takes the edited selection from the model, and only its row is redrawn.
  v_schedule->SelectionEdited(*v_model);
  v_roomsDock->RefreshRoom(*v_schedule->Current());
}

void TDlgSelect::ScheduleFollowsOptions()
{
  if (!v_schedule || !v_schedule->Current())
    return;
  v_schedule->OptionsEdited(*v_model);
  v_roomsDock->RefreshRoom(*v_schedule->Current());
}

void TDlgSelect::ScheduleEdited(const QString& szName, bool bReloadRoom)
{
  // The room is reloaded before Record, so the undo step captures the model and the schedule state
  // after the edit.
  if (bReloadRoom && v_schedule->Current()) {
    v_schedule->LoadRoom(*v_schedule->Current(), *v_model);
    ShowModelOnPages();
  }
  SetDataHaveChanged();
  v_undo->Record(szName);
  v_roomsDock->Refresh();
  UpdateCaption();
}

bool TDlgSelect::InstallSchedule(CTSchedule schedule)
{
  // The new editor is filled on its own and replaces v_schedule only when Open finishes, so a
  // cancelled or failed open leaves the open schedule as it was.
  auto editor = std::make_unique<CTScheduleEditor>(&v_catalogue->Factory());
  {
    TLongWork work(this, TranslatedText(QStringLiteral("Selecting the rooms")));
    // Tags are copied first because the schedule is moved into Open, and the progress callback
    // cannot read it afterwards.
    QStringList tags;
    for (const CTScheduleRoom& room : schedule.rooms)
      tags << QString::fromStdString(room.szTag);
    const bool bRun = editor->Open(
      std::move(schedule),
      [&](std::size_t done, std::size_t all) {
        // The tag of room done is shown; once done reaches the count the text is empty.
        work.Step(done, all, done < static_cast<std::size_t>(tags.size()) ? tags[static_cast<qsizetype>(done)] : QString());
      },
      [&] { return work.Cancelled(); });
    // Returning false leaves v_schedule, the dock and the pages unchanged.
    if (!bRun)
      return false;
  }
  // Any previous editor is destroyed here.
  v_schedule = std::move(editor);
  if (!v_roomsDock)
    CreateRoomsDock();
  v_roomsDock->SetSchedule(v_schedule.get());
  v_roomsDock->show();
  Ctl_Pages->setCurrentWidget(Tab_Selection);
  // The first room is loaded; a schedule with no rooms resets the inputs instead.
  if (!v_schedule->Schedule().rooms.empty()) {
    v_schedule->LoadRoom(0, *v_model);
    ShowModelOnPages();
  } else {
    InitialiseInputs();
  }
  v_roomsDock->Refresh();
  UpdateScheduleCommands();
  return true;
}

void TDlgSelect::CloseSchedule()
{
  if (!v_schedule)
    return;
  // The dock lets go of the editor before it is destroyed, so it keeps no pointer to the freed
  // schedule.
  v_roomsDock->SetSchedule(nullptr);
  v_roomsDock->hide();
  v_schedule.reset();
  UpdateScheduleCommands();
}

bool TDlgSelect::OpenScheduleFile(const QString& szFileName)
{
  auto read = schedule::LoadScheduleFile(szFileName.toStdString());
  // The read gives either an error text or the schedule.
  if (const auto* error = std::get_if<std::string>(&read)) {
    TBaseMsg::DisplayError(this, kMsgFileNotOpened, {*error});
    return false;
  }
  CTSchedule opened = std::get<CTSchedule>(std::move(read));
  // A schedule with no project name takes the file's stem, for example "Office" from
  // "Office.awrs".
  if (opened.szProjectName.empty())
    opened.szProjectName = Stem(szFileName);
  if (!InstallSchedule(std::move(opened)))
    return false;
  // File name, changed flag and history are set only after the install succeeded.
  SetProjectFileName(szFileName);
  SetChanged(false);
  StartHistory();
  RememberRecentFile(szFileName);
  return true;
}

bool TDlgSelect::SaveScheduleTo(const QString& szFileName)
{
  // An unnamed schedule takes the file's stem as its name before it is written, which changes the
  // schedule itself.
  if (v_schedule->Schedule().szProjectName.empty())
    v_schedule->SetProjectName(Stem(szFileName));
  if (const auto error = schedule::SaveScheduleFile(szFileName.toStdString(), v_schedule->Schedule())) {
    TBaseMsg::DisplayError(this, kMsgFileNotWritten, {*error});
    return false;
  }
  return true;
}

void TDlgSelect::ACF_NewScheduleExecute()
{
  if (!AskSaveChanges())
    return;
  // The old schedule is closed, then an empty one is installed, which resets the inputs.
  CloseSchedule();
  InstallSchedule(CTSchedule{});
  SetProjectFileName(QString());
  SetChanged(false);
  StartHistory();
}

void TDlgSelect::ACF_ImportRoomBookExecute()
{
  // With a schedule open the rooms are added to it, so no save prompt is needed; otherwise the
  // import replaces the project.
  if (!v_schedule && !AskSaveChanges())
    return;
  FileRequest request;
  request.parent = this;
  request.szTitle = QStringLiteral("Import Room Book");
  request.szFilter = kRoomBookFilter;
  request.szDefaultExtension = QStringLiteral("csv");
  request.szFolder = ProjectFolder();
  const QString file = UserPrompts::Current().ChooseOpenFile(request);
  if (!file.isEmpty())
    ImportRoomBook(file);
}

bool TDlgSelect::ImportRoomBook(const QString& szFileName)
{
  auto read = schedule::LoadRoomBook(szFileName.toStdString());
  if (const auto* error = std::get_if<std::string>(&read)) {
    TBaseMsg::DisplayError(this, kMsgFileNotOpened, {*error});
    return false;
  }
  // A reference into read; the chosen rooms are moved out of it below.
  schedule::CTRoomBook& book = std::get<schedule::CTRoomBook>(read);
  const std::optional<std::vector<bool>> chosen = UserPrompts::Current().ConfirmRoomBook(this, book, szFileName);
  if (!chosen)
    return false;
  std::vector<CTScheduleRoom> rooms;
  // Rooms past the end of the chosen flags count as not chosen: with three rooms and flags {true,
  // false}, only room 0 is kept.
  for (std::size_t i = 0; i < book.schedule.rooms.size(); ++i)
    if (i < chosen->size() && (*chosen)[i])
      rooms.push_back(std::move(book.schedule.rooms[i]));

  // Without a schedule, the book becomes a new schedule that has no file yet and is marked
  // changed.
  if (!v_schedule) {
    CTSchedule imported = std::move(book.schedule);
    imported.rooms = std::move(rooms);
    imported.szProjectName = Stem(szFileName);
    if (!InstallSchedule(std::move(imported)))
      return false;
    SetProjectFileName(QString());
    StartHistory();
    SetChanged(true);
    UpdateCaption();
    return true;
  }
  TLongWork work(this, TranslatedText(QStringLiteral("Selecting the rooms")));
  // Cancelling stops adding, but the rooms already added stay and are still recorded as one undo
  // step.
  for (std::size_t i = 0; i < rooms.size() && !work.Cancelled(); ++i) {
    work.Step(i, rooms.size(), QString::fromStdString(rooms[i].szTag));
    v_schedule->AddRoom(std::move(rooms[i]));
  }
  // The room shown stays loaded, as the imported rooms are only appended.
  ScheduleEdited(TranslatedText(QStringLiteral("Import Room Book")), false);
  return true;
}

void TDlgSelect::ACF_AddProjectToScheduleExecute()
{
  if (!v_model)
    return;
  CTScheduleRoom room;
  // With no project file the room's name is empty.
  room.szName = Stem(GetProjectFileName());
  room.inputs = schedule::RoomInputsOf(*v_model);
  // A solution is pinned only when CurrentBrisa() is set and SelectedRow() is above 0.
  if (v_model->CurrentBrisa() && v_model->SelectedRow() > 0)
    room.pinned = schedule::PickedSolution(*v_model);
  room.options = schedule::ChosenOptions(*v_model);
  if (v_schedule) {
    // The appended room is loaded and becomes the room worked on.
    v_schedule->LoadRoom(v_schedule->AddRoom(std::move(room)), *v_model);
    ScheduleEdited(TranslatedText(QStringLiteral("Add Current Project to Schedule")), true);
    return;
  }
  // The single project becomes the first room of a new schedule, which has no file yet.
  CTSchedule building;
  building.szProjectName = room.szName;
  // Only the room that starts a new schedule is tagged "R1" here.
  room.szTag = "R1";
  building.rooms.push_back(std::move(room));
  if (!InstallSchedule(std::move(building)))
    return;
  SetProjectFileName(QString());
  StartHistory();
  SetChanged(true);
}

QString TDlgSelect::ChooseExportFile(const QString& szTitle, const QString& szFilter, const QString& szExtension)
{
  FileRequest request;
  request.parent = this;
  request.szTitle = szTitle;
  request.szFilter = szFilter;
  request.szDefaultExtension = szExtension;
  request.szFolder = ReportFolder();
  // The project name is offered as the file name.
  request.szFileName = QString::fromStdString(v_schedule->Schedule().szProjectName);
  return UserPrompts::Current().ChooseSaveFile(request);
}

void TDlgSelect::WriteExport(const QString& szFileName, const std::optional<std::string>& error)
{
  // On failure the error text is shown; on success the written file is opened.
  if (error)
    TBaseMsg::DisplayError(this, kMsgFileNotWritten, {*error});
  else
    OpenWrittenFile(szFileName);
}

void TDlgSelect::ACF_ExportScheduleExecute()
{
  if (!v_schedule)
    return;
  const QString file = ChooseExportFile(QStringLiteral("Equipment Schedule"), kScheduleExportFilter, QStringLiteral("xlsx"));
  if (file.isEmpty())
    return;
  // The equipment schedule is written from the stored results without a progress window.
  WriteExport(file, render::SaveEquipmentSchedule(file.toStdString(), v_schedule->Schedule().szProjectName,
                                                  v_schedule->Results()));
}

void TDlgSelect::ACF_ExportCombinedReportExecute()
{
  if (!v_schedule)
    return;
  const QString file = ChooseExportFile(QStringLiteral("Combined Report"), kReportFilter, QStringLiteral("pdf"));
  if (file.isEmpty())
    return;
  TLongWork work(this, TranslatedText(QStringLiteral("Writing the combined report")));
  const CTSchedule& building = v_schedule->Schedule();
  const std::optional<std::string> error = render::SaveCombinedReport(
    file.toStdString(), building, v_schedule->Results(), v_catalogue->Factory(), nullptr, WatchOf(work, building));
  if (work.Cancelled())
    return; // nothing was written
  WriteExport(file, error);
}

void TDlgSelect::ACF_ExportMaterialsExecute()
{
  if (!v_schedule)
    return;
  const QString file = ChooseExportFile(QStringLiteral("Material List for All Rooms"), kMaterialsFilter, QStringLiteral("xml"));
  if (file.isEmpty())
    return;
  TLongWork work(this, TranslatedText(QStringLiteral("Adding up the material lists")));
  // Totals are added up under the progress window, and the cancel check comes before anything is
  // written.
  const render::CTMaterialTotals totals =
    render::ScheduleMaterials(v_schedule->Schedule(), v_catalogue->Factory(), WatchOf(work, v_schedule->Schedule()));
  if (work.Cancelled())
    return;
  WriteExport(file, render::SaveMaterialTotals(file.toStdString(), totals));
}

} // namespace aw::app
