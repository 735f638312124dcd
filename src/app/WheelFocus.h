#pragma once
// The mouse wheel over a page scrolls the page. A combo box, spin box or
// number field takes the wheel only while it has the keyboard focus, so
// that scrolling past an input never changes it. One rule for the whole
// program, installed once on the application.

class QApplication;
class QWidget;

namespace aw::app {

// Installs the rule on the application (again: nothing more happens).
void InstallWheelFocusRule(QApplication& application);

// Marks a widget whose parts (an edit field and its scroll bar) count as one
// input: a part takes the wheel while any part has the focus.
void MarkAsCompoundInput(QWidget* input);

} // namespace aw::app
