#include "app/PlainTextLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace aw::app {

void PlainTextLabels::Install(QApplication& application)
{
  static PlainTextLabels* const filter = [&] {
    auto* installed = new PlainTextLabels(&application);
    application.installEventFilter(installed);
    return installed;
  }();
  (void)filter;
}

bool PlainTextLabels::eventFilter(QObject* watched, QEvent* event)
{
  // A label the program composes as rich text itself (escaping what it
  // inserts) says so with Qt::RichText; every other label guesses no more.
  if (event->type() == QEvent::Polish)
    if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText)
      label->setTextFormat(Qt::PlainText);
  return QObject::eventFilter(watched, event);
}

} // namespace aw::app
