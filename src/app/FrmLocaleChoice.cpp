/*
 * Asks for the user's country and interface language in two sorted lists whose entries keep their
 * numeric codes under Qt::UserRole. The constructor builds the widgets with English captions.
 * InitDialog then sets the title and welcome text, fills the lists, preselects the stored codes
 * and sets the OK button's state before handing over to the base dialog. OK is enabled only while
 * both lists have a selection, and Choice reads the codes back.
 */
#include "app/FrmLocaleChoice.h"

#include "app/FrameBottomPanelExt.h"
#include "app/InterfaceLanguage.h"
#include "i18n/LangSupport.h"

#include <QCollator>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace aw::app {
namespace {

// Word wrap lets the long sentences fit the dialog's width.
QLabel* AddLabel(QLayout* layout, QWidget* parent, const char* szName, const QString& szText)
{
  auto* label = new QLabel(szText, parent);
  label->setObjectName(QString::fromLatin1(szName));
  label->setWordWrap(true);
  layout->addWidget(label);
  return label;
}

// Puts the caption in row 0 and the list in row 1 of the given column, with the same hint as tool
// tip and status tip.
QListWidget* AddList(QGridLayout* layout, QWidget* parent, const char* szName, const QString& szCaption,
                     const QString& szHint, int nColumn)
{
  auto* caption = new QLabel(szCaption, parent);
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(szName));
  list->setToolTip(szHint);
  list->setStatusTip(szHint);
  caption->setBuddy(list); // FillLocaleLists sorts the entries
  layout->addWidget(caption, 0, nColumn);
  layout->addWidget(list, 1, nColumn);
  return list;
}

// Selects the entry whose data is the value; none when absent.
void SelectByData(QListWidget* list, int nValue)
{
  // Stops at the first match, so with duplicate codes the first entry in sorted order is chosen;
  // no match leaves the selection as it was.
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toInt() == nValue) {
      list->setCurrentRow(i);
      return;
    }
}

// A current item need not be selected, so it counts only when it is. 0 stands for no selection,
// which SelectedLocale has to tell apart from a real code 0.
int SelectedData(const QListWidget* list)
{
  const QListWidgetItem* item = list->currentItem();
  return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

// The entries (caption, code) sorted as a reader of the interface language
// expects ("Åland Islands" beside "Albania", not after "Zimbabwe").
void AddSorted(QListWidget* list, std::vector<std::pair<QString, int>>& entries)
{
  // The collator follows the interface language. The stable sort keeps entries whose captions
  // compare equal in their given order.
  const QCollator collator(InterfaceLocale());
  std::stable_sort(entries.begin(), entries.end(),
                   [&collator](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
  // Giving the list as parent appends the item and hands ownership to the list.
  for (const auto& [caption, nCode] : entries)
    (new QListWidgetItem(caption, list))->setData(Qt::UserRole, nCode);
}

} // namespace

TFrmLocaleChoice::TFrmLocaleChoice(QWidget* owner, const LocaleRequest& request)
  : TBasicDialog(owner), v_request(request)
{
  setObjectName(QStringLiteral("TFrmLocaleChoice"));
  setWindowTitle(QStringLiteral("Welcome"));
  auto* layout = new QVBoxLayout(this);
  Lbl_Welcome = AddLabel(layout, this, "Lbl_Welcome", QStringLiteral("Welcome to the $1 program"));
  AddLabel(layout, this, "Lbl_AllPrograms", QStringLiteral("These settings will be used by all Korvath programs"));
  auto* lists = new QGridLayout;
  // Stretch 1 gives the lists all the extra height.
  layout->addLayout(lists, 1);
  Lbx_Country = AddList(lists, this, "Lbx_Country", QStringLiteral("Country"),
                        QStringLiteral("Please select your country"), 0);
  Lbx_Language = AddList(lists, this, "Lbx_Language", QStringLiteral("Language"),
                         QStringLiteral("Please select your preferred user interface language"), 1);
  AddLabel(layout, this, "Lbl_Availability",
           QStringLiteral("Depending on your country some configurations and device models may or may not be "
                          "available"));
  // The bottom panel supplies the OK button that CheckOK switches.
  Fra_BottomPanel = new TFraBottomPanelExt(this);
  layout->addWidget(Fra_BottomPanel);
  resize(560, 420);
  // Any change of selection in either list re-evaluates OK.
  connect(Lbx_Country, &QListWidget::itemSelectionChanged, this, &TFrmLocaleChoice::CheckOK);
  connect(Lbx_Language, &QListWidget::itemSelectionChanged, this, &TFrmLocaleChoice::CheckOK);
}

// The order matters. FillLocaleLists may select nothing, and then no selection signal fires, so
// CheckOK is called explicitly to disable OK.
void TFrmLocaleChoice::InitDialog()
{
  if (!v_request.szWindowTitle.isEmpty())
    setWindowTitle(v_request.szWindowTitle);
  // The caption has been translated with its placeholder; the title goes in now.
  Lbl_Welcome->setText(Lbl_Welcome->text().replace(QStringLiteral("$1"), v_request.szAppTitle));
  // Without an application title the welcome line is hidden rather than shown with an empty name.
  Lbl_Welcome->setVisible(!v_request.szAppTitle.isEmpty());
  FillLocaleLists(Lbx_Country, Lbx_Language, v_request.nCountry, v_request.nLanguage);
  CheckOK();
  TBasicDialog::InitDialog();
}

// Countries come from FillUniqueCountries with their own numeric codes. Languages use their
// Windows codes, and their captions come from LanguageListName. The country is always looked up,
// while a language code of 0 means none and preselects nothing.
void TFrmLocaleChoice::FillLocaleLists(QListWidget* countries, QListWidget* languages, int nCountry,
                                       std::uint32_t nLanguage)
{
  std::vector<std::pair<QString, int>> countryEntries, languageEntries;
  for (const auto& [szName, country] : i18n::CTLangSupport::FillUniqueCountries())
    countryEntries.emplace_back(QString::fromStdString(szName), country->v_ownNumericCode);
  for (const auto& entry : i18n::CTLangSupport::FillStrings()) {
    const std::uint32_t nId = entry.second->v_windowsCode;
    languageEntries.emplace_back(LanguageListName(nId), static_cast<int>(nId));
  }
  AddSorted(countries, countryEntries);
  AddSorted(languages, languageEntries);
  SelectByData(countries, nCountry);
  if (nLanguage > 0)
    SelectByData(languages, static_cast<int>(nLanguage));
}

// A selected country whose code is 0 still gives a choice, since the selection is checked; a
// language code of 0 always gives none.
std::optional<LocaleChoice> TFrmLocaleChoice::SelectedLocale(const QListWidget* countries,
                                                             const QListWidget* languages)
{
  const int nCountry = SelectedData(countries);
  const int nLanguage = SelectedData(languages);
  if (nCountry == 0 && countries->selectedItems().isEmpty())
    return std::nullopt;
  if (nLanguage == 0)
    return std::nullopt;
  return LocaleChoice{nCountry, static_cast<std::uint32_t>(nLanguage)};
}

std::optional<LocaleChoice> TFrmLocaleChoice::Choice() const
{
  return SelectedLocale(Lbx_Country, Lbx_Language);
}

// Only tests that something is selected in each list, not which codes.
void TFrmLocaleChoice::CheckOK()
{
  Fra_BottomPanel->OKButton()->setEnabled(!Lbx_Country->selectedItems().isEmpty() &&
                                          !Lbx_Language->selectedItems().isEmpty());
}

} // namespace aw::app
