// The main window's menu bar, its command icons and the recent-file menu.

#include "app/DlgSelect.h"

#include "app/BaseMsgDialog.h"
#include "app/FrmApproveTranslation.h"
#include "app/HelpWindow.h"
#include "app/InterfaceLanguage.h"
#include "app/LazyIcon.h"
#include "app/RecentFilesMenu.h"
#include "foundation/VersionInfo.h"
#include "i18n/MessageTexts.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabWidget>

#include <utility>

namespace aw::app {

void TDlgSelect::SetCommandIcons()
{
  // The desktop's icon theme first; the style's own pictures where the theme
  // has none.
  const struct
  {
    // The command whose icon is set.
    QAction* action;
    // Name looked up in the desktop's icon theme.
    const char* szThemeName;
    // Picture of the widget style used when the theme has no image for the name.
    QStyle::StandardPixmap fallback;
  } icons[] = {
    {ACF_New, "document-new", QStyle::SP_FileIcon},
    {ACE_Undo, "edit-undo", QStyle::SP_ArrowBack},
    {ACE_Redo, "edit-redo", QStyle::SP_ArrowForward},
    {ACF_Open, "document-open", QStyle::SP_DialogOpenButton},
    {ACF_Save, "document-save", QStyle::SP_DialogSaveButton},
    {ACF_SaveAs, "document-save-as", QStyle::SP_DialogSaveButton},
    {ACF_Exit, "application-exit", QStyle::SP_DialogCloseButton},
    {ACF_Report, "x-office-document", QStyle::SP_FileDialogDetailedView},
    {ACT_BillOfMaterials, "x-office-spreadsheet", QStyle::SP_FileDialogListView},
    {ACF_Distributor, "contact-new", QStyle::SP_DirHomeIcon},
    {ACF_Preferences, "preferences-system", QStyle::SP_FileDialogInfoView},
    {ACH_About, "help-about", QStyle::SP_MessageBoxInformation},
    {ACH_Help, "help-contents", QStyle::SP_DialogHelpButton},
    {ACF_NewSchedule, "x-office-spreadsheet", QStyle::SP_FileDialogNewFolder},
    {ACF_ImportRoomBook, "document-import", QStyle::SP_ArrowDown},
    {ACF_AddProjectToSchedule, "list-add", QStyle::SP_FileDialogToParent},
    {ACF_ExportSchedule, "x-office-spreadsheet", QStyle::SP_FileDialogListView},
    {ACF_ExportCombinedReport, "x-office-document", QStyle::SP_FileDialogDetailedView},
    {ACF_ExportMaterials, "x-office-spreadsheet", QStyle::SP_FileDialogListView},
  };
  // The lambda copies the name and the fallback rather than pointing into the table, because the
  // table is local and gone by the time the icon is first drawn.
  for (const auto& icon : icons)
    icon.action->setIcon(LazyIcon([this, name = QString::fromLatin1(icon.szThemeName), fallback = icon.fallback] {
      // The style's picture only when needed: making it decodes every size.
      QIcon themed = QIcon::fromTheme(name);
      // A themed icon with no available sizes counts as missing, so the style's picture is made
      // only in that case.
      return themed.availableSizes().isEmpty() ? style()->standardIcon(fallback) : themed;
    }));
}

void TDlgSelect::CreateMenuBar()
{
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("Ctl_MenuBar"));

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("Mnu_File"));
  file->addAction(ACF_New);
  file->addAction(ACF_NewSchedule);
  file->addAction(ACF_Open);
  // Gives Mnu_PopupReopen its title and icon and creates the recent-file list before the submenu
  // is put under File.
  CreateRecentFilesMenu();
  file->addMenu(Mnu_PopupReopen);
  file->addSeparator();
  file->addAction(ACF_Save);
  file->addAction(ACF_SaveAs);
  file->addSeparator();
  file->addAction(ACF_ImportRoomBook);
  file->addAction(ACF_AddProjectToSchedule);
  file->addSeparator();
  file->addAction(ACF_Report);
  file->addAction(ACT_BillOfMaterials);
  // The three schedule exports are grouped here; UpdateScheduleCommands enables them only while a
  // schedule is open.
  QMenu* exports = file->addMenu(QStringLiteral("Export"));
  exports->setObjectName(QStringLiteral("Mnu_Export"));
  // fromTheme takes the style's save picture when the theme has no "document-export" icon.
  exports->setIcon(QIcon::fromTheme(QStringLiteral("document-export"), style()->standardIcon(QStyle::SP_DialogSaveButton)));
  exports->addAction(ACF_ExportSchedule);
  exports->addAction(ACF_ExportCombinedReport);
  exports->addAction(ACF_ExportMaterials);
  file->addSeparator();
  file->addAction(ACF_Exit);

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("Mnu_Edit"));
  edit->addAction(ACE_Undo);
  edit->addAction(ACE_Redo);
  edit->addSeparator();
  edit->addAction(ACF_Preferences);

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Mnu_Help"));
  help->addAction(ACH_Help);
  // Contents and Command Line are built here with their own handlers rather than as shared
  // commands; their object names follow the ACH_ naming of the other help commands.
  QAction* contents = help->addAction(TranslatedText(QStringLiteral("Contents")), this,
                                      [this] { THelpWindow::ShowChapter(this, QStringLiteral("index.html")); });
  contents->setObjectName(QStringLiteral("ACH_Contents"));
  QAction* commandLine = help->addAction(TranslatedText(QStringLiteral("Command Line")), this,
                                         [this] { THelpWindow::ShowChapter(this, QStringLiteral("command-line.html")); });
  commandLine->setObjectName(QStringLiteral("ACH_CommandLine"));
  help->addSeparator();
  help->addAction(ACH_About);
  // Approve Translation is added only in such builds and gets no object name.
  if (CTVersionUtils::IsApprovalVersion()) // a build handed out for translation approval
    help->addAction(QStringLiteral("Approve Translation..."), this, [this] { TFrmApproveTranslation(this).Execute(); });
}

QString TDlgSelect::HelpChapterOfPage() const
{
  // Keys are page object names; a page missing from the table gets index.html. Fan, Efficiencies
  // and EffCorrect open anchors inside charts.html, and the last two share one anchor.
  static const std::pair<const char*, const char*> chapters[] = {
    {"Tab_Selection", "selection.html"},     {"Tab_Psychrometrics", "charts.html"},
    {"Tab_Results", "results.html"},         {"Tab_Database", "catalogues.html"},
    {"Tab_Fan", "charts.html#fan-characteristics"},
    {"Tab_Efficiencies", "charts.html#exchange-efficiencies-and-efficiency-corrections"},
    {"Tab_EffCorrect", "charts.html#exchange-efficiencies-and-efficiency-corrections"},
    {"Tab_Configuration", "charts.html#configuration"},  {"Tab_Energy", "annual-energy.html"},
  };
  // With no page widget, page stays null, no entry matches and the index chapter is returned.
  const QWidget* page = Ctl_Pages ? Ctl_Pages->currentWidget() : nullptr;
  // The first entry whose name equals the page's object name wins.
  for (const auto& [name, chapter] : chapters)
    if (page && page->objectName() == QLatin1String(name))
      return QString::fromLatin1(chapter);
  return QStringLiteral("index.html");
}

void TDlgSelect::ACH_HelpExecute()
{
  // Opens the chapter of the page on show, for example annual-energy.html while Tab_Energy is
  // current.
  THelpWindow::ShowChapter(this, HelpChapterOfPage());
}

void TDlgSelect::CreateRecentFilesMenu()
{
  Mnu_PopupReopen->setTitle(QStringLiteral("Open &Recent"));
  Mnu_PopupReopen->setIcon(QIcon::fromTheme(QStringLiteral("document-open-recent"), ACF_Open->icon()));
  // The recent-file list is kept in the user's settings store.
  v_recentFiles = new TRecentFilesMenu(Mnu_PopupReopen, CTRecentList(platform::SettingsStore::User()));
  // Choosing an entry calls RecentFileClick with the stored path.
  connect(v_recentFiles, &TRecentFilesMenu::FileChosen, this, &TDlgSelect::RecentFileClick);
}

void TDlgSelect::RememberRecentFile(const QString& szFileName)
{
  // The list is updated first, then the menu is rebuilt from it with this file passed as the
  // current one.
  v_recentFiles->List().Add(szFileName.toStdString());
  v_recentFiles->UpdateMenu(szFileName);
}

void TDlgSelect::RecentFileClick(const QString& szFileName)
{
  // The unsaved-changes prompt comes first; cancelling it leaves the open project as it is.
  if (!AskSaveChanges())
    return;
  // Only an existing regular file is opened; a missing path or a folder falls through to the
  // error.
  if (QFileInfo(szFileName).isFile()) {
    OpenProjectFile(szFileName);
    return;
  }
  TBaseMsg::DisplayError(this, i18n::kMsgUnableToOpenFile, {szFileName.toStdString()});
  // A path that cannot be opened is dropped from the list, and the menu is rebuilt around the
  // project still open.
  v_recentFiles->List().Remove(szFileName.toStdString());
  v_recentFiles->UpdateMenu(GetProjectFileName());
}

} // namespace aw::app
