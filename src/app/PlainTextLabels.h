#pragma once
// Texts the window shows come from the catalogue, project files and
// glossaries, which anyone may write. A label that took them as rich text
// would render their markup and load the local images an <img> names, so
// every label is made plain text as it is polished, before it is first
// drawn, unless the program composed it as rich text on purpose (its text
// format set to Qt::RichText, with what it inserts escaped).

#include <QObject>

class QApplication;

namespace aw::app {

class PlainTextLabels : public QObject
{
public:
  // Installs the filter on the application once.
  static void Install(QApplication& application);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  using QObject::QObject;
};

} // namespace aw::app
