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
  if (event->type() == QEvent::Polish)
    if (auto* label = qobject_cast<QLabel*>(watched))
      label->setTextFormat(Qt::PlainText);
  return QObject::eventFilter(watched, event);
}

} // namespace aw::app
