// The manual in the program: F1 opens the chapter of the page shown, the
// Help menu its contents and the command line, and the help window moves
// back and forward and finds a word in any chapter.

#include "app/DlgSelect.h"
#include "app/HelpWindow.h"

#include "TestApplication.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <map>

namespace aw::app {
namespace {

// Returns the first visible help window among the top-level widgets, or null when none is shown.
THelpWindow* ShownHelp()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* help = qobject_cast<THelpWindow*>(widget); help && help->isVisible())
      return help;
  return nullptr;
}

TEST(HelpTest, F1OpensTheChapterOfEveryPage)
{
  // Called for its effect: the application must exist before any widget is built.
  test::TestApplication();
  ASSERT_FALSE(THelpWindow::ManualFolder().isEmpty()) << "the build made no manual";
  TDlgSelect window;
  window.RunStartup();
  auto* pages = window.findChild<QTabWidget*>("Ctl_Pages");
  QAction* f1 = window.findChild<QAction*>("ACH_Help");
  ASSERT_EQ(f1->shortcut(), QKeySequence(Qt::Key_F1));
  // Every tab needs an entry; several pages share charts.html.
  const std::map<QString, QString> expected = {
    {"Tab_Selection", "selection.html"}, {"Tab_Psychrometrics", "charts.html"},
    {"Tab_Results", "results.html"},     {"Tab_Database", "catalogues.html"},
    {"Tab_Fan", "charts.html"},          {"Tab_Efficiencies", "charts.html"},
    {"Tab_EffCorrect", "charts.html"},   {"Tab_Configuration", "charts.html"},
    {"Tab_Energy", "annual-energy.html"},
  };
  int checked = 0;
  for (int i = 0; i < pages->count(); ++i) {
    const QString name = pages->widget(i)->objectName();
    // A tab that is missing from the map fails here rather than being skipped.
    ASSERT_TRUE(expected.count(name)) << name.toStdString() << " has no chapter";
    pages->setCurrentIndex(i);
    f1->trigger();
    THelpWindow* help = ShownHelp();
    ASSERT_NE(help, nullptr) << name.toStdString();
    EXPECT_EQ(help->CurrentChapter(), expected.at(name)) << name.toStdString();
    // The chapter is shown, not an empty browser.
    EXPECT_GT(help->findChild<QTextBrowser*>("Ctl_HelpBrowser")->toPlainText().size(), 200) << name.toStdString();
    ++checked;
  }
  // At least four pages must have been checked, so an almost empty tab widget cannot pass.
  EXPECT_GE(checked, 4);
  window.findChild<QAction*>("ACH_CommandLine")->trigger();
  // ShownHelp is dereferenced without a check; these commands must leave a help window visible.
  EXPECT_EQ(ShownHelp()->CurrentChapter(), "command-line.html");
  window.findChild<QAction*>("ACH_Contents")->trigger();
  EXPECT_EQ(ShownHelp()->CurrentChapter(), "index.html");
  ShownHelp()->close();
}

TEST(HelpTest, SearchFindsAWordInAnotherChapterAndBackReturns)
{
  test::TestApplication();
  // A null parent makes it a top-level window, which ShownHelp can find.
  THelpWindow* help = THelpWindow::ShowChapter(nullptr, QStringLiteral("index.html"));
  auto* search = help->findChild<QLineEdit*>("Edt_HelpSearch");
  // A word found nowhere leaves the current chapter in place.
  search->setText(QStringLiteral("unbreakable-word-nowhere"));
  emit search->returnPressed();
  EXPECT_EQ(help->CurrentChapter(), "index.html");
  // Only the troubleshooting chapter explains message 5014.
  search->setText(QStringLiteral("Incorrect version of database"));
  emit search->returnPressed();
  EXPECT_EQ(help->CurrentChapter(), "troubleshooting.html");
  // The match is selected in the browser, so the found word is marked in its chapter.
  EXPECT_TRUE(help->findChild<QTextBrowser*>("Ctl_HelpBrowser")->textCursor().hasSelection());
  // Going back in the browser's history returns to the chapter the search started from.
  help->findChild<QTextBrowser*>("Ctl_HelpBrowser")->backward();
  EXPECT_EQ(help->CurrentChapter(), "index.html");
  help->close();
}

} // namespace
} // namespace aw::app
