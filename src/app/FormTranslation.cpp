/*
 * Translates the texts of a widget tree in place through a translator that returns a replacement
 * or nothing, leaving a text unchanged when it gets nothing. TranslateForm walks the object tree
 * twice, depth first from the top object. The first pass covers the hints: tool tips, status tips,
 * what's-this texts, placeholders and tab tips. The second covers the captions: window, button,
 * label, group, tab, list, combo, menu and action texts, column titles and the lines of read-only
 * plain text edits. Objects marked with KeepUntranslated are skipped together with everything they
 * own, and TranslateFormAtRuntime feeds the walk from a glossary.
 */
#include "app/FormTranslation.h"

#include "i18n/UnicodeGlossary.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace aw::app {
namespace {

// Applies the translator to one text property through its getter and setter.
template <class Get, class Set>
void TranslatedText(const FormTextTranslator& translate, Get get, Set set)
{
  // Empty texts never reach the translator, so it need not handle them.
  const QString text = get();
  if (text.isEmpty())
    return;
  // The setter runs only when the translator gives a value; no value keeps the property as it is.
  if (std::optional<QString> translated = translate(text))
    set(*translated);
}

// The casts are not exclusive: a line edit or tab widget is also a widget, so it gets both the
// common hints and its own.
void TranslateHints(QObject* object, const FormTextTranslator& t)
{
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    TranslatedText(t, [&] { return widget->toolTip(); }, [&](const QString& s) { widget->setToolTip(s); });
    TranslatedText(t, [&] { return widget->statusTip(); }, [&](const QString& s) { widget->setStatusTip(s); });
    TranslatedText(t, [&] { return widget->whatsThis(); }, [&](const QString& s) { widget->setWhatsThis(s); });
  }
  // Actions are not widgets, so they need their own branch.
  if (auto* action = qobject_cast<QAction*>(object)) {
    // Setting the tool tip of an action that has none would freeze its caption as tip.
    if (action->toolTip() != action->text())
      TranslatedText(t, [&] { return action->toolTip(); }, [&](const QString& s) { action->setToolTip(s); });
    TranslatedText(t, [&] { return action->statusTip(); }, [&](const QString& s) { action->setStatusTip(s); });
  }
  if (auto* edit = qobject_cast<QLineEdit*>(object))
    TranslatedText(t, [&] { return edit->placeholderText(); }, [&](const QString& s) { edit->setPlaceholderText(s); });
  if (auto* tabs = qobject_cast<QTabWidget*>(object))
    for (int i = 0; i < tabs->count(); ++i)
      TranslatedText(t, [&] { return tabs->tabToolTip(i); }, [&](const QString& s) { tabs->setTabToolTip(i, s); });
}

void TranslateItems(QComboBox* combo, const FormTextTranslator& t)
{
  // setItemText keeps the selected entry.
  for (int i = 0; i < combo->count(); ++i)
    TranslatedText(t, [&] { return combo->itemText(i); }, [&](const QString& s) { combo->setItemText(i, s); });
}

// The header item may be null; the loop guard then skips every column.
void TranslateColumnTitles(QTreeWidget* tree, const FormTextTranslator& t)
{
  QTreeWidgetItem* header = tree->headerItem();
  for (int c = 0; header && c < header->columnCount(); ++c) {
    TranslatedText(t, [&] { return header->text(c); }, [&](const QString& s) { header->setText(c, s); });
    TranslatedText(t, [&] { return header->toolTip(c); }, [&](const QString& s) { header->setToolTip(c, s); });
  }
}

// Columns without a header item have no title to translate and are passed over.
void TranslateColumnTitles(QTableWidget* table, const FormTextTranslator& t)
{
  for (int c = 0; c < table->columnCount(); ++c)
    if (QTableWidgetItem* item = table->horizontalHeaderItem(c))
      TranslatedText(t, [&] { return item->text(); }, [&](const QString& s) { item->setText(s); });
}

// Each non-empty line is translated on its own and empty lines are kept, so the layout survives:
// with only "A" known as "X", "A\n\nB" becomes "X\n\nB". The text is rewritten only if some line
// changed.
void TranslateMemoLines(QPlainTextEdit* memo, const FormTextTranslator& t)
{
  QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
  bool bChanged = false;
  for (QString& line : lines)
    if (std::optional<QString> translated = line.isEmpty() ? std::nullopt : t(line)) {
      line = *translated;
      bChanged = true;
    }
  if (bChanged)
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Only top-level widgets get their title translated. The else-if chain then picks one caption kind
// per widget in this order, and only read-only memos are touched, so text the user types is left
// alone.
void TranslateCaptions(QObject* object, const FormTextTranslator& t)
{
  if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow())
    TranslatedText(t, [&] { return widget->windowTitle(); }, [&](const QString& s) { widget->setWindowTitle(s); });
  if (auto* button = qobject_cast<QAbstractButton*>(object))
    TranslatedText(t, [&] { return button->text(); }, [&](const QString& s) { button->setText(s); });
  else if (auto* label = qobject_cast<QLabel*>(object))
    TranslatedText(t, [&] { return label->text(); }, [&](const QString& s) { label->setText(s); });
  else if (auto* group = qobject_cast<QGroupBox*>(object))
    TranslatedText(t, [&] { return group->title(); }, [&](const QString& s) { group->setTitle(s); });
  else if (auto* tabs = qobject_cast<QTabWidget*>(object))
    for (int i = 0; i < tabs->count(); ++i)
      TranslatedText(t, [&] { return tabs->tabText(i); }, [&](const QString& s) { tabs->setTabText(i, s); });
  else if (auto* combo = qobject_cast<QComboBox*>(object))
    TranslateItems(combo, t);
  else if (auto* list = qobject_cast<QListWidget*>(object))
    for (int i = 0; i < list->count(); ++i)
      TranslatedText(t, [&] { return list->item(i)->text(); }, [&](const QString& s) { list->item(i)->setText(s); });
  else if (auto* tree = qobject_cast<QTreeWidget*>(object))
    TranslateColumnTitles(tree, t);
  else if (auto* table = qobject_cast<QTableWidget*>(object))
    TranslateColumnTitles(table, t);
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(object); memo && memo->isReadOnly())
    TranslateMemoLines(memo, t);
  else if (auto* menu = qobject_cast<QMenu*>(object))
    TranslatedText(t, [&] { return menu->title(); }, [&](const QString& s) { menu->setTitle(s); });
  // Checked apart from the chain because an action is not a widget.
  if (auto* action = qobject_cast<QAction*>(object))
    TranslatedText(t, [&] { return action->text(); }, [&](const QString& s) { action->setText(s); });
}

// The name of the dynamic property that KeepUntranslated sets.
const char* const kUntranslatedProperty = "awUntranslated";

// Depth first, each object before the objects it owns.
template <class Visit>
void Walk(QObject* object, const Visit& visit)
{
  // An unset property reads as false, so unmarked objects are visited; a marked one is skipped
  // with its whole subtree.
  if (object->property(kUntranslatedProperty).toBool())
    return;
  visit(object);
  for (QObject* child : object->children())
    Walk(child, visit);
}

} // namespace

// The mark stays on the object, so every later TranslateForm over a tree holding it skips it too.
void KeepUntranslated(QObject* object)
{
  object->setProperty(kUntranslatedProperty, true);
}

void TranslateForm(QObject* top, const FormTextTranslator& translate)
{
  // A null top or an empty translator does nothing.
  if (!top || !translate)
    return;
  // Two full passes: all hints of the tree first, then all captions.
  Walk(top, [&](QObject* object) { TranslateHints(object, translate); });
  Walk(top, [&](QObject* object) { TranslateCaptions(object, translate); });
}

void TranslateFormAtRuntime(QObject* top, const i18n::CTUnicodeGlossary& glossary)
{
  // Texts go through std::string to the glossary; only a text for which UniqueTranslationFor
  // yields a value is replaced.
  TranslateForm(top, [&glossary](const QString& szText) -> std::optional<QString> {
    if (std::optional<std::string> translation = glossary.UniqueTranslationFor(szText.toStdString()))
      return QString::fromStdString(*translation);
    return std::nullopt;
  });
}

} // namespace aw::app
