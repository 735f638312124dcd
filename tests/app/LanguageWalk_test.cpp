// A German or French engineer reads no English in the window: every page of
// every family after a selection, the charts and graphs those pages draw,
// the menus and the command dialogs, walked in English and in the language.

#include "app/DlgPrintParams.h"
#include "app/DlgSelect.h"
#include "app/GraphPage.h"
#include "app/InterfaceLanguage.h"
#include "app/Preferences.h"
#include "app/PsychroPage.h"
#include "app/RoomsDock.h"
#include "app/SelectionPage.h"
#include "i18n/LocalizationSupport.h"
#include "platform/SettingsStore.h"

#include "RecordingPrompts.h"
#include "TestApplication.h"
#include "support/LanguageWalk.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace aw::app {
namespace {

using test::ShownText;

// "TDlgSelect/Tab_Results/LV_Options": the named widgets down to the object.
std::string PlaceOf(const QObject* object)
{
  QStringList names;
  for (; object; object = object->parent())
    names.prepend(object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                 : object->objectName());
  return names.join(QLatin1Char('/')).toStdString();
}

class TextWalk
{
public:
  explicit TextWalk(std::vector<ShownText>& texts) : v_texts(texts) {}

  void Add(const QString& szText, const std::string& szWhere)
  {
    if (!szText.trimmed().isEmpty())
      v_texts.push_back({szText.toStdString(), szWhere});
  }

  // Every text a widget and what it owns show: captions, hints, items,
  // column titles and cells, menus and their commands.
  void Widgets(QObject* top)
  {
    Object(top);
    for (QObject* object : top->findChildren<QObject*>())
      Object(object);
  }

  void Drawing(const charts::DisplayList& list, const std::string& szWhere)
  {
    for (const charts::DLPrimitive& p : list.items)
      if (p.kind == charts::DLKind::Text)
        Add(QString::fromStdString(p.text), szWhere + " text " + p.tag);
  }

private:
  void Object(QObject* object)
  {
    // The countries keep the English short names of ISO 3166 in every language.
    if (object->objectName() == QStringLiteral("Lbx_Country"))
      return;
    const std::string where = PlaceOf(object);
    if (auto* action = qobject_cast<QAction*>(object)) {
      Add(action->text(), where);
      Add(action->toolTip(), where + " (tip)");
      Add(action->statusTip(), where + " (status)");
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
      return;
    Add(widget->toolTip(), where + " (tip)");
    Add(widget->statusTip(), where + " (status)");
    if (widget->isWindow())
      Add(widget->windowTitle(), where + " (title)");
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      Add(button->text(), where);
    else if (auto* label = qobject_cast<QLabel*>(widget)) {
      // The climate file's own name and source citation are its data, as a
      // catalogue's texts are.
      if (label->objectName() != QLatin1String("Lbl_EnergyNotes"))
        Add(label->text(), where);
    }
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
      Add(group->title(), where);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
      Add(edit->placeholderText(), where + " (placeholder)");
    else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
      for (int i = 0; i < tabs->count(); ++i) {
        Add(tabs->tabText(i), where + " tab " + std::to_string(i));
        Add(tabs->tabToolTip(i), where + " tab " + std::to_string(i) + " (tip)");
      }
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
      for (int i = 0; i < combo->count(); ++i)
        Add(combo->itemText(i), where + " item " + std::to_string(i));
    else if (auto* list = qobject_cast<QListWidget*>(widget))
      for (int i = 0; i < list->count(); ++i)
        Add(list->item(i)->text(), where + " item " + std::to_string(i));
    else if (auto* tree = qobject_cast<QTreeWidget*>(widget))
      Tree(*tree, where);
    else if (auto* table = qobject_cast<QTableWidget*>(widget))
      Table(*table, where);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
      Add(memo->toPlainText(), where);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
      Add(rich->toPlainText(), where);
    else if (auto* menu = qobject_cast<QMenu*>(widget))
      Add(menu->title(), where + " (menu)");
  }

  void Item(const QTreeWidgetItem& item, const std::string& szWhere)
  {
    for (int c = 0; c < item.columnCount(); ++c) {
      Add(item.text(c), szWhere + " column " + std::to_string(c));
      Add(item.toolTip(c), szWhere + " column " + std::to_string(c) + " (tip)");
    }
    for (int i = 0; i < item.childCount(); ++i)
      Item(*item.child(i), szWhere + "." + std::to_string(i));
  }

  void Tree(const QTreeWidget& tree, const std::string& szWhere)
  {
    if (const QTreeWidgetItem* header = tree.headerItem())
      Item(*header, szWhere + " header");
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
      Item(*tree.topLevelItem(i), szWhere + " row " + std::to_string(i));
  }

  void Table(const QTableWidget& table, const std::string& szWhere)
  {
    for (int c = 0; c < table.columnCount(); ++c)
      if (const QTableWidgetItem* title = table.horizontalHeaderItem(c))
        Add(title->text(), szWhere + " header " + std::to_string(c));
    for (int r = 0; r < table.rowCount(); ++r)
      for (int c = 0; c < table.columnCount(); ++c)
        if (const QTableWidgetItem* cell = table.item(r, c))
          Add(cell->text(), szWhere + " cell " + std::to_string(r) + "," + std::to_string(c));
  }

  std::vector<ShownText>& v_texts;
};

class LanguageWalkTest : public ::testing::Test
{
protected:
  ~LanguageWalkTest() override
  {
    SetLanguageOption(std::nullopt);
    InstallInterfaceGlossary();
  }

  // Everything the window shows in the language, family by family.
  std::vector<ShownText> WindowTexts(std::uint32_t nLanguage)
  {
    SetLanguageOption(nLanguage);
    InstallInterfaceGlossary();
    std::vector<ShownText> texts;
    TextWalk walk(texts);
    TDlgSelect window;
    window.resize(1366, 768);
    window.show();
    window.RunStartup();
    EXPECT_TRUE(window.StartupFinished());
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("Ctl_Pages"));
    QComboBox* family = window.SelectionPage()->Family();
    for (int f = 0; f < family->count(); ++f) {
      family->setCurrentIndex(f);
      QApplication::processEvents();
      const std::string name = "family " + std::to_string(f) + " ";
      for (int p = 0; p < pages->count(); ++p) {
        pages->setCurrentIndex(p);
        QApplication::processEvents();
        walk.Widgets(&window);
      }
      walk.Drawing(window.PsychroPage()->GraphBox()->Chart(), name + "chart");
      walk.Drawing(window.FanGraph()->Drawing(), name + "fan graph");
      walk.Drawing(window.EfficiencyGraph()->Drawing(), name + "efficiency graph");
      walk.Drawing(window.CorrectionGraph()->Drawing(), name + "correction graph");
      walk.Drawing(window.ConfigurationBox()->Drawing(), name + "configuration");
    }
    // The Rooms panel, made when the first schedule opens (the walk's changes
    // are not saved: "No").
    v_prompts.answers = {7};
    window.findChild<QAction*>(QStringLiteral("ACF_NewSchedule"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window.RoomsDock() && window.RoomsDock()->isVisible());
    walk.Widgets(&window);
    // The command dialogs as the commands open them: translated by the loaded hook.
    TFrm_Preferences preferences(&window, platform::SettingsStore::User());
    preferences.Loaded();
    walk.Widgets(&preferences);
    TDlgPrintParams printParams(&window, platform::SettingsStore::User());
    printParams.Loaded();
    walk.Widgets(&printParams);
    return texts;
  }

  QApplication& v_application = test::TestApplication();
  test::RecordingPrompts v_prompts;
  ScopedUserPrompts v_scoped{v_prompts};
};

TEST_F(LanguageWalkTest, GermanAndFrenchWindowsHoldNoEnglish)
{
  const std::vector<ShownText> english = WindowTexts(i18n::kLangEnglish);
  ASSERT_GT(english.size(), 300u);
  for (const std::uint32_t nLanguage : {i18n::kLangGerman, i18n::kLangFrench}) {
    const std::vector<std::string> left = test::EnglishLeft(english, WindowTexts(nLanguage), nLanguage);
    EXPECT_TRUE(left.empty()) << nLanguage << ": " << test::Listed(left);
  }
}

} // namespace
} // namespace aw::app
