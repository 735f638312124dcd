/*
 * Shows the HTML manual in a text browser with back, forward, contents and search. ManualFolder
 * finds the manual once per window. ShowChapter keeps a single window in a static QPointer;
 * because the window deletes itself on close, the pointer goes null and the next call makes a new
 * one. Open turns "file#anchor" into a local URL. Search tries the current page, then the other
 * chapters, then this page again from the top.
 */
#include "app/HelpWindow.h"

#include "app/InterfaceLanguage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace aw::app {
namespace {

// Toolbar captions and messages go through the interface glossary.
QString Tr(const char* szText)
{
  return TranslatedText(QString::fromUtf8(szText));
}

// The theme icon is used when the desktop theme has it, else the style's standard icon.
QAction* AddTool(QToolBar* bar, const char* szThemeIcon, QStyle::StandardPixmap fallback, const char* szCaption)
{
  QAction* action = bar->addAction(
    QIcon::fromTheme(QString::fromLatin1(szThemeIcon), bar->style()->standardIcon(fallback)), Tr(szCaption));
  return action;
}

} // namespace

// The installed location beside the executable is tried first, then the build's folder; the first
// with an index.html wins. canonicalPath removes the "/bin/.." part.
QString THelpWindow::ManualFolder()
{
  const QStringList candidates = {
    QCoreApplication::applicationDirPath() + QStringLiteral("/../share/airwright/manual"),
    QStringLiteral(AW_BUILD_MANUAL_DIR),
  };
  for (const QString& folder : candidates)
    if (QFileInfo::exists(folder + QStringLiteral("/index.html")))
      return QDir(folder).canonicalPath();
  return QString();
}

THelpWindow* THelpWindow::ShowChapter(QWidget* owner, const QString& szChapter)
{
  // QPointer goes null when the window is deleted on close, so a closed window is rebuilt rather
  // than reused.
  static QPointer<THelpWindow> window;
  if (!window) {
    // The window is parented to the owner's top-level window.
    window = new THelpWindow(owner ? owner->window() : nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  // An existing window is switched to the chapter and brought to the front.
  window->Open(szChapter);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

// The folder is looked up once, so a manual installed while this window is open is not seen.
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), v_folder(ManualFolder())
{
  setObjectName(QStringLiteral("Frm_Help"));
  setWindowTitle(Tr("Airwright Help"));
  resize(760, 640);

  auto* bar = new QToolBar(this);
  QAction* back = AddTool(bar, "go-previous", QStyle::SP_ArrowBack, "Back");
  QAction* forward = AddTool(bar, "go-next", QStyle::SP_ArrowForward, "Forward");
  QAction* contents = AddTool(bar, "go-home", QStyle::SP_DirHomeIcon, "Contents");
  back->setShortcut(QKeySequence::Back);
  forward->setShortcut(QKeySequence::Forward);
  bar->addSeparator();
  v_search = new QLineEdit(bar);
  v_search->setObjectName(QStringLiteral("Edt_HelpSearch"));
  v_search->setPlaceholderText(Tr("Search the manual"));
  v_search->setClearButtonEnabled(true);
  bar->addWidget(v_search);
  v_searchState = new QLabel(bar);
  bar->addWidget(v_searchState);
  auto* find = new QAction(this);
  find->setShortcut(QKeySequence::Find);
  addAction(find);
  // The Find shortcut puts the cursor in the search field with its text selected, ready to
  // replace.
  connect(find, &QAction::triggered, v_search, [this] { v_search->setFocus(); v_search->selectAll(); });

  v_browser = new QTextBrowser(this);
  v_browser->setObjectName(QStringLiteral("Ctl_HelpBrowser"));
  v_browser->setOpenExternalLinks(true);
  v_browser->setSearchPaths({v_folder});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(v_browser);

  connect(back, &QAction::triggered, v_browser, &QTextBrowser::backward);
  connect(forward, &QAction::triggered, v_browser, &QTextBrowser::forward);
  connect(contents, &QAction::triggered, this, [this] { Open(QStringLiteral("index.html")); });
  connect(v_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(v_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  // Nothing is in the history yet, so both start disabled until the browser signals otherwise.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(v_search, &QLineEdit::returnPressed, this, &THelpWindow::Search);
}

// toLocalFile drops the fragment: with the folder ".../manual", "charts.html#fan" gives
// "charts.html".
QString THelpWindow::CurrentChapter() const
{
  return QDir(v_folder).relativeFilePath(v_browser->source().toLocalFile());
}

void THelpWindow::Open(const QString& szChapter)
{
  // Without a manual a message takes the page's place and no URL is set.
  if (v_folder.isEmpty()) {
    v_browser->setPlainText(Tr("The manual is not installed. It is part of the package, under "
                               "/usr/share/airwright/manual."));
    return;
  }
  // "charts.html#fan" gives file "charts.html" and anchor "fan"; without '#', the anchor is empty
  // and no fragment is set.
  const QString file = szChapter.section(QLatin1Char('#'), 0, 0);
  const QString anchor = szChapter.section(QLatin1Char('#'), 1);
  QUrl url = QUrl::fromLocalFile(v_folder + QLatin1Char('/') + file);
  if (!anchor.isEmpty())
    url.setFragment(anchor);
  v_browser->setSource(url);
}

// find continues from the browser's cursor, so repeated Return steps through the matches. The
// state label is cleared on every search.
void THelpWindow::Search()
{
  const QString text = v_search->text().trimmed();
  v_searchState->clear();
  if (text.isEmpty())
    return;
  if (v_browser->find(text))
    return;
  if (FindInOtherChapters(text))
    return;
  // From the top of this chapter once more before giving up.
  v_browser->moveCursor(QTextCursor::Start);
  if (!v_browser->find(text))
    v_searchState->setText(Tr("Not found"));
}

// Visits the other chapters in name order, starting after the current one and wrapping: with four
// chapters and the current at index 2, it reads 3, 0, 1.
bool THelpWindow::FindInOtherChapters(const QString& szText)
{
  const QDir folder(v_folder);
  const QStringList chapters = folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
  const QString current = CurrentChapter();
  const qsizetype start = chapters.indexOf(current);
  for (qsizetype step = 1; step < chapters.size(); ++step) {
    const QString chapter = chapters[(start + step) % chapters.size()];
    QFile file(folder.filePath(chapter));
    // Unreadable files are passed over.
    if (!file.open(QIODevice::ReadOnly))
      continue;
    QTextDocument page;
    // The rendered plain text is searched, so markup and attributes cannot match; case is ignored,
    // as in the browser's default find.
    page.setHtml(QString::fromUtf8(file.readAll()));
    if (page.toPlainText().contains(szText, Qt::CaseInsensitive)) {
      Open(chapter);
      v_browser->find(szText);
      return true;
    }
  }
  return false;
}

} // namespace aw::app
