#pragma once
// The user's manual inside the program: its HTML pages in a browser with
// back, forward, contents and a search over every chapter. It works offline
// from the manual the package installs (or the build made).

#include <QString>
#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QLabel;

namespace aw::app {

class THelpWindow : public QWidget
{
  Q_OBJECT

public:
  // The manual's folder: beside the program as installed
  // (bin/../share/airwright/manual), else the build's; empty when neither has it.
  static QString ManualFolder();

  // The one help window of the program, created on first use and shown on
  // top with the chapter ("selection.html", "charts.html#fan").
  static THelpWindow* ShowChapter(QWidget* owner, const QString& szChapter);

  explicit THelpWindow(QWidget* parent = nullptr);
  // The page shown, relative to the manual's folder ("results.html").
  QString CurrentChapter() const;

private:
  void Open(const QString& szChapter);
  // Finds the next place of the search text, in this chapter and then in the others.
  void Search();
  bool FindInOtherChapters(const QString& szText);

  QTextBrowser* v_browser = nullptr;
  QLineEdit* v_search = nullptr;
  QLabel* v_searchState = nullptr;
  QString v_folder;
};

} // namespace aw::app
