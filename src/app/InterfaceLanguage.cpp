/*
 * Picks the interface language and loads its glossaries. The language comes from the --language
 * option, else the stored locale, else English. InstallInterfaceGlossary loads the interface
 * glossary and makes it current. It also installs Qt's own translation and a hook that translates
 * each dialog as it is loaded. AttachCatalogueGlossary gives the factory the catalogue glossary,
 * and CheckDefaultLocale asks for a locale when none is stored and no option was given. All of
 * this state lives in one function-local static.
 */
#include "app/InterfaceLanguage.h"

#include "air/SI_Units.h"
#include "app/BasicDialog.h"
#include "app/FormTranslation.h"
#include "app/UserPrompts.h"
#include "catalogue/Factory.h"
#include "i18n/BaseMsgMan.h"
#include "i18n/GlossaryLoading.h"
#include "i18n/LangSupport.h"
#include "i18n/LocalizationSupport.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <iostream>
#include <memory>

namespace aw::app {
namespace {

// Owns the glossaries and Qt translator for the program's lifetime; an empty languageOption means
// no option was given.
struct Glossaries
{
  std::optional<std::uint32_t> languageOption;
  std::unique_ptr<i18n::CTUnicodeGlossary> interfaceGlossary;
  std::unique_ptr<i18n::CTUnicodeGlossary> catalogueGlossary;
  std::unique_ptr<QTranslator> qtTranslation;
};

Glossaries& State()
{
  static Glossaries state;
  return state;
}

// The translator's file: the program's own name with ".xml", beside it.
std::filesystem::path GlossaryBesideProgram()
{
  // "/usr/bin/airwright" gives "/usr/bin/airwright.xml"; an unknown program path gives an empty
  // path.
  const QString program = QCoreApplication::applicationFilePath();
  if (program.isEmpty())
    return {};
  std::filesystem::path file = program.toStdString();
  file.replace_extension(".xml");
  return file;
}

void ReportUnreadable(const std::string& szError)
{
  UserPrompts::Current().ShowMessage(QString::fromStdString(szError) +
                                     QStringLiteral("\nThe program's texts stay in English."));
}

// Qt's own texts (file dialogs, the fields' context menus) in the language of
// the interface: Debian's Qt translations of that language, when installed.
void InstallQtTranslation(std::uint32_t nLanguage)
{
  // The previous translator is removed and destroyed first, so switching to English leaves none
  // installed.
  std::unique_ptr<QTranslator>& installed = State().qtTranslation;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  const i18n::CTLanguageDefinition* language = i18n::CTLanguageDefinition::FindLanguage(nLanguage);
  // English needs no translation, and without an application object nothing can be installed.
  if (!language || language->v_iso_2letterCode == "en" || !QCoreApplication::instance())
    return;
  const QString name = QStringLiteral("qtbase_") + QString::fromUtf8(language->v_iso_2letterCode);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto translator = std::make_unique<QTranslator>();
  // Loads "qtbase_" plus the two-letter code from Qt's translations folder; on failure only a note
  // goes to stderr.
  if (!translator->load(name, folder)) {
    std::cerr << "airwright: Qt's translation " << (folder + '/' + name).toStdString()
              << ".qm is missing (package qt6-translations-l10n); Qt's dialogs stay in English\n";
    return;
  }
  QCoreApplication::installTranslator(translator.get());
  // Kept in State so the installed translator lives until it is replaced.
  installed = std::move(translator);
}

// Runs on each loaded dialog: list background first, then translation when a glossary is loaded.
void LoadedHook(QWidget* top)
{
  TBasicDialog::AdaptListBackground(top);
  if (const i18n::CTUnicodeGlossary* glossary = State().interfaceGlossary.get())
    TranslateFormAtRuntime(top, *glossary);
}

} // namespace

// Removes the first "--language" and its value: "prog --language fr x" becomes "prog x". No option
// returns true with the arguments unchanged. A missing or unknown code, or a language without
// interface texts, returns false.
bool TakeLanguageOption(QStringList& arguments)
{
  const qsizetype at = arguments.indexOf(QStringLiteral("--language"));
  if (at < 0)
    return true;
  const QString code = at + 1 < arguments.size() ? arguments[at + 1] : QString();
  arguments.remove(at, at + 1 < arguments.size() ? 2 : 1);
  const i18n::CTLanguageDefinition* language = i18n::CTLanguageDefinition::FindLanguageByCode(code.toStdString());
  if (code.isEmpty() || !language || !i18n::HasInterfaceTexts(language->v_windowsCode)) {
    std::cerr << "airwright: --language needs one of de, fr, en\n";
    return false;
  }
  SetLanguageOption(language->v_windowsCode);
  return true;
}

void SetLanguageOption(std::optional<std::uint32_t> nLanguage)
{
  State().languageOption = nLanguage;
}

// The option wins over the stored locale; with neither, English.
std::uint32_t ChosenLanguage()
{
  if (State().languageOption)
    return *State().languageOption;
  const i18n::LocaleData locale = i18n::GetLocaleData();
  return locale.bPresent ? locale.nLanguage : i18n::kLangEnglish;
}

void InstallInterfaceGlossary()
{
  // The previous glossary stays alive until nothing refers to it any more.
  i18n::GlossaryLoad load = i18n::LoadInterfaceGlossary(ChosenLanguage(), GlossaryBesideProgram());
  i18n::UseInterfaceGlossary(load.glossary.get());
  State().interfaceGlossary = std::move(load.glossary);
  // Uses the language i18n actually took up rather than ChosenLanguage.
  InstallQtTranslation(i18n::InterfaceLanguage());
  TBasicDialog::SetLoadedHook(&LoadedHook);
  // The error is reported after installing, so the message can already use the new glossary.
  if (!load.szError.empty())
    ReportUnreadable(load.szError);
}

const i18n::CTUnicodeGlossary* InterfaceGlossary()
{
  return State().interfaceGlossary.get();
}

void AttachCatalogueGlossary(CTFactory& factory)
{
  // Uses the same chosen language as the interface; the factory gets a raw pointer while State
  // keeps ownership.
  i18n::GlossaryLoad load = i18n::LoadCatalogueGlossary(ChosenLanguage());
  factory.SetGlossary(CTFactory::kDbIx, load.glossary.get());
  State().catalogueGlossary = std::move(load.glossary);
  if (!load.szError.empty())
    ReportUnreadable(load.szError);
}

// Returns true without asking when a locale is stored or the option was given, and false when the
// user cancels. Glossaries are reloaded only for a new language or when none is loaded yet, and
// CallLoadedHook then translates the already open window.
bool CheckDefaultLocale(QWidget* window, CTFactory& factory, const QString& szAppTitle)
{
  const i18n::LocaleData stored = i18n::GetLocaleData();
  if (stored.bPresent || State().languageOption)
    return true;
  const std::optional<LocaleChoice> choice =
    UserPrompts::Current().ChooseLocale({window, szAppTitle, QString(), stored.nCountry, stored.nLanguage});
  if (!choice)
    return false;
  i18n::SetLocaleData(choice->nCountry, choice->nLanguage);
  SayWhenTextsStayEnglish(choice->nLanguage);
  if (choice->nLanguage != stored.nLanguage || InterfaceGlossary() == nullptr) {
    InstallInterfaceGlossary();
    TBasicDialog::CallLoadedHook(window);
    AttachCatalogueGlossary(factory);
  }
  return true;
}

// Only a comma counts; any other separator becomes '.'.
char DecimalSeparatorOf(const QLocale& locale)
{
  return locale.decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

// Follows the system locale, not the interface language.
void UseLocaleDecimalSeparator()
{
  TU_Form::SetDecimalSeparator(DecimalSeparatorOf(QLocale::system()));
}

QLocale InterfaceLocale()
{
  const i18n::CTLanguageDefinition* language = i18n::CTLanguageDefinition::FindLanguage(i18n::InterfaceLanguage());
  // Falls back to English when the interface language is unknown.
  return QLocale(language ? QString::fromUtf8(language->v_iso_2letterCode) : QStringLiteral("en"));
}

QString LanguageListName(std::uint32_t nLanguage)
{
  const QString name = TranslatedText(QString::fromStdString(i18n::CTLangSupport::EnglishLanguageName(nLanguage)));
  // A language without interface texts gets the suffix, as in "name (English texts)".
  return i18n::HasInterfaceTexts(nLanguage) ? name : name + ' ' + TranslatedText(QStringLiteral("(English texts)"));
}

void SayWhenTextsStayEnglish(std::uint32_t nLanguage)
{
  if (i18n::HasInterfaceTexts(nLanguage))
    return;
  const QString name = TranslatedText(QString::fromStdString(i18n::CTLangSupport::EnglishLanguageName(nLanguage)));
  UserPrompts::Current().ShowMessage(
    TranslatedText(QStringLiteral("Airwright has no texts in $1 yet: they stay in English."))
      .replace(QStringLiteral("$1"), name));
}

// Round trip through std::string so i18n's glossary does the lookup.
QString TranslatedText(const QString& szText)
{
  return QString::fromStdString(i18n::TranslatedText(szText.toStdString()));
}

} // namespace aw::app
