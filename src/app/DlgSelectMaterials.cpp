// The main window's material-list command.

#include "app/BaseMsgDialog.h"
#include "app/DlgSelect.h"
#include "app/ResultsPage.h"
#include "app/UserPrompts.h"
#include "docs/MaterialList.h"
#include "docs/XMLMatListSettings.h"

namespace aw::app {

void TDlgSelect::ACT_BillOfMaterialsExecute()
{
  // Stops when the save prompt is cancelled or no unit is selected, so the file dialog never opens
  // in either case.
  if (!AskSaveChanges() || !UnitSelected())
    return;
  FileRequest request;
  request.parent = this;
  request.szTitle = QStringLiteral("Material List XML Export");
  request.szFilter = QStringLiteral("XML Spreadsheet 2003 files (*.xml)|*.xml|All files (*.*)|*.*");
  request.szDefaultExtension = QStringLiteral("xml");
  request.szFolder = ReportFolder();
  const QString file = UserPrompts::Current().ChooseSaveFile(request);
  // An empty name means the save dialog was cancelled.
  if (file.isEmpty())
    return;
  // The list shows the options as the Results page lists them.
  v_resultsPage->FillOptions();
  docs::CTXMLMatListSettings& settings = docs::CTXMLMatListSettings::Current();
  // The settings are read again before each export, so the section header passed below is the one
  // stored at this moment.
  settings.ReadFromRegistry("");
  // A returned error carries the message number and the file name to show; the written file is
  // opened only when no error came back.
  if (const auto error = docs::SaveMaterialList(file.toStdString(), docs::MaterialListItems(*v_model),
                                                       settings.SectionHeader())) {
    TBaseMsg::DisplayError(this, error->nMsgNo, {error->szFileName});
    return;
  }
  OpenWrittenFile(file);
}

} // namespace aw::app
