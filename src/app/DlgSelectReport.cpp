// The main window's document commands: the report of the selected unit and
// the distributor data it prints.

#include "app/DlgSelect.h"

#include "app/BaseMsgDialog.h"
#include "app/DlgPrintParams.h"
#include "app/EnergyPage.h"
#include "app/ResultsPage.h"
#include "app/UserPrompts.h"
#include "engine/SelectionModel.h"
#include "platform/SettingsStore.h"
#include "render/SelectionReportFile.h"

namespace aw::app {

void TDlgSelect::ACF_ReportExecute()
{
  // Stops when the save prompt is cancelled or no unit is selected.
  if (!AskSaveChanges() || !UnitSelected())
    return;
  FileRequest request;
  request.parent = this;
  request.szTitle = QStringLiteral("Report...");
  request.szFilter = QStringLiteral("Report files (*.rtf)|*.rtf|All files (*.*)|*.*");
  request.szDefaultExtension = QStringLiteral("rtf");
  request.szFolder = ReportFolder();
  const QString file = UserPrompts::Current().ChooseSaveFile(request);
  if (file.isEmpty())
    return;
  v_resultsPage->FillOptions(); // the options the report lists are those of the Results page
  // The distributor data printed comes from the same user settings store that the Distributor
  // dialog edits.
  const auto distributor = TDlgPrintParams::Settings(platform::SettingsStore::User());
  // The energy part is optional; without it a null pointer is passed in its place.
  const std::optional<docs::CTReportEnergy> energy = v_energyPage->ReportEnergy();
  if (const auto error = render::SaveSelectionReport(*v_model, distributor, file.toStdString(), energy ? &*energy : nullptr)) {
    TBaseMsg::DisplayError(this, error->nMsgNo, {error->szFileName});
    return;
  }
  OpenWrittenFile(file);
}

void TDlgSelect::OpenWrittenFile(const QString& szFileName)
{
  // The report stays written even when no program can open it; the user only gets a warning.
  if (!UserPrompts::Current().OpenWithApplication(szFileName))
    TBaseMsg::DisplayWarning(this, kMsgNoProgramForFile, {szFileName.toStdString()});
}

void TDlgSelect::ACF_DistributorExecute()
{
  // Edits the distributor data kept in the user settings store, which later reports print.
  TDlgPrintParams dialog(this, platform::SettingsStore::User());
  dialog.Execute();
}

} // namespace aw::app
