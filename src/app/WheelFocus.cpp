#include "app/WheelFocus.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace aw::app {
namespace {

const char* const kCompoundInput = "awCompoundInput";
const char* const kRuleName = "aw_WheelFocusRule";

// The input a widget is part of when it is one of the guarded kinds: the
// compound input of a slider inside one, else the widget itself.
QWidget* GuardedInput(QObject* object)
{
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget)
    return nullptr;
  if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
    return widget;
  QWidget* parent = widget->parentWidget();
  if (qobject_cast<QAbstractSlider*>(widget) && parent && parent->property(kCompoundInput).toBool())
    return parent;
  return nullptr; // a page's own scroll bar scrolls with the wheel
}

class WheelFocusRule : public QObject
{
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Polish) {
      // A click or Tab gives the focus; the wheel does not.
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && GuardedInput(widget) == widget &&
                                                          widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    if (event->type() != QEvent::Wheel)
      return false;
    QWidget* input = GuardedInput(watched);
    if (!input)
      return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == input || input->isAncestorOf(focus)))
      return false;
    // Ignored and filtered: the event goes on to the parents, so the page scrolls.
    event->ignore();
    return true;
  }
};

} // namespace

void InstallWheelFocusRule(QApplication& application)
{
  if (application.findChild<QObject*>(QLatin1String(kRuleName), Qt::FindDirectChildrenOnly))
    return;
  auto* rule = new WheelFocusRule(&application);
  rule->setObjectName(QLatin1String(kRuleName));
  application.installEventFilter(rule);
}

void MarkAsCompoundInput(QWidget* input)
{
  input->setProperty(kCompoundInput, true);
}

} // namespace aw::app
