/*
 * Tests how translation glossaries are found, loaded and used. A shipped glossary is an embedded
 * resource named per language, and it must translate every registered message and every
 * multilingual catalogue text. A load returns a `GlossaryLoad` that holds either a glossary or an
 * error naming the file or resource. A file given alongside is used only when its language matches
 * the chosen one. Installing a glossary with `UseInterfaceGlossary` changes both message texts and
 * `InterfaceLanguage`. Messages take a translation only when exactly one is found, and removing
 * the glossary brings back English.
 */
#include "i18n/GlossaryLoading.h"

#include "catalogue/CatalogueSession.h"
#include "catalogue/ClDevice.h"
#include "i18n/BaseMsgMan.h"
#include "i18n/CatalogueTexts.h"
#include "i18n/LocalizationSupport.h"
#include "i18n/MessageTexts.h"
#include "platform/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace aw::i18n {
namespace {

// These are the languages checked for complete shipped glossaries. English is absent because it
// has no glossary (see `PicksTheResourceOfTheLanguage`).
const std::uint32_t kShippedLanguages[] = {kLangGerman, kLangFrench};

// A load error or a missing glossary is recorded as a non-fatal failure, but the pointer is still
// returned. Callers therefore `ASSERT` on it before dereferencing.
std::unique_ptr<CTUnicodeGlossary> Shipped(GlossaryLoad load)
{
  EXPECT_EQ(load.szError, "");
  EXPECT_NE(load.glossary, nullptr);
  return std::move(load.glossary);
}

TEST(ShippedGlossaries, TranslateEveryMessageText)
{
  RegisterProgramMessages();
  for (std::uint32_t nLanguage : kShippedLanguages) {
    const auto glossary = Shipped(LoadInterfaceGlossary(nLanguage, {}));
    ASSERT_TRUE(glossary);
    EXPECT_EQ(glossary->TargetLanguage(), nLanguage);
    // Every number of every registered range is tried. Numbers without a message give empty text
    // and are skipped.
    for (const CTStringObtain& range : MessageRanges().Ranges())
      for (int n = range.nLowest; n <= range.nHighest; ++n)
        if (const std::string text = range.obtain(n); !text.empty()) {
          // `UniqueTranslationFor` is used because messages take only a single translation (see
          // the last test). A text with two translations would show in English, so it counts as
          // missing.
          EXPECT_TRUE(glossary->UniqueTranslationFor(text)) << nLanguage << ": message " << n << " \"" << text << '"';
        }
  }
}

TEST(ShippedGlossaries, TranslateEveryCatalogueText)
{
  CTCatalogueSession session;
  ASSERT_TRUE(session.Connect()) << session.LastError();
  // The texts come from the connected catalogue. The assertion that the set is not empty keeps the
  // loop below from passing vacuously.
  const std::set<std::string> texts = MultilingualTexts(session.Factory());
  ASSERT_FALSE(texts.empty());
  for (std::uint32_t nLanguage : kShippedLanguages) {
    const auto glossary = Shipped(LoadCatalogueGlossary(nLanguage));
    ASSERT_TRUE(glossary);
    for (const std::string& text : texts)
      EXPECT_NE(glossary->FindTranslationFor(text), "") << nLanguage << ": \"" << text << '"';
  }
}

TEST(ShippedGlossaries, TranslateStoredTextsThroughTheDatabase)
{
  const auto glossary = Shipped(LoadCatalogueGlossary(kLangGerman));
  ASSERT_TRUE(glossary);
  // The glossary is cleared again before `Connect`, yet the test still expects translated names.
  // The session must therefore keep the glossary that was set when it was constructed.
  CTCatalogueSession::UseGlossary(glossary.get());
  CTCatalogueSession session;
  CTCatalogueSession::UseGlossary(nullptr);
  ASSERT_TRUE(session.Connect()) << session.LastError();

  std::set<std::string> families, options;
  for (CTDbObject* object : CTDbObject::GetAllRecords(Cls_IndFamily::kClassID, true, &session.Factory()))
    families.insert(static_cast<Cls_IndFamily*>(object)->GetName());
  for (CTDbObject* object : CTDbObject::GetAllRecords(Cls_DeviceOption::kClassID, true, &session.Factory())) {
    const auto* option = static_cast<Cls_DeviceOption*>(object);
    options.insert(option->GetDescription());
    // The untranslated stored value differs from the description, which shows the description went
    // through the glossary.
    EXPECT_NE(option->GetUntranslatedStringValue(Cls_DeviceOption::ixDescription), option->GetDescription());
  }
  EXPECT_TRUE(families.contains("Brisa L\u00fcftung mit W\u00e4rmer\u00fcckgewinnung")) << ::testing::PrintToString(families);
  EXPECT_TRUE(options.contains("F7-Filtersatz f\u00fcr Brisa 500")) << ::testing::PrintToString(options);
}

TEST(GlossaryLoading, PicksTheResourceOfTheLanguage)
{
  // The resource name is the glossary kind followed by a per-language suffix.
  EXPECT_EQ(GlossaryResourceName(kInterfaceGlossaryResource, kLangGerman), "UIGlossaryXML.de");
  EXPECT_EQ(GlossaryResourceName(kCatalogueGlossaryResource, kLangFrench), "CentralGlossary.fr");
  // English has no glossary: nothing to load and nothing wrong.
  const GlossaryLoad english = LoadInterfaceGlossary(kLangEnglish, {});
  EXPECT_EQ(english.glossary, nullptr);
  EXPECT_EQ(english.szError, "");
  // Without a file, the shipped French glossary answers.
  EXPECT_EQ(Shipped(LoadInterfaceGlossary(kLangFrench, {}))->FindTranslationFor("Selection"), "S\u00e9lection");
}

TEST(GlossaryLoading, AFileBesideTheProgramOfTheLanguageWinsAndAnUnreadableOneLoadsNothing)
{
  test::TempDir dir;
  // A minimal workbook: a header row holding the language, then one row translating "Selection".
  test::WriteFileBytes(dir / "airwright.xml", "<?xml version=\"1.0\"?>\r\n<Workbook xmlns=\"urn:schemas-microsoft-com:"
                                              "office:spreadsheet\"><Worksheet><Table><Row><Cell><Data>1036</Data>"
                                              "</Cell></Row><Row><Cell><Data>Selection</Data></Cell><Cell><Data>"
                                              "Choix</Data></Cell></Row></Table></Worksheet></Workbook>");
  // The file's language matches the requested one, so its entry replaces the shipped translation.
  const auto mine = Shipped(LoadInterfaceGlossary(kLangFrench, dir / "airwright.xml"));
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->FindTranslationFor("Selection"), "Choix");
  // A French file while German is chosen: German throughout, not French captions.
  const auto chosen = Shipped(LoadInterfaceGlossary(kLangGerman, dir / "airwright.xml"));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->TargetLanguage(), kLangGerman);
  EXPECT_EQ(chosen->FindTranslationFor("Selection"), "Auswahl");

  test::WriteFileBytes(dir / "airwright.xml", "<?xml version=\"1.0\"?>\r\n<Workbook><Worksheet>");
  const GlossaryLoad broken = LoadInterfaceGlossary(kLangGerman, dir / "airwright.xml");
  EXPECT_EQ(broken.glossary, nullptr);
  EXPECT_NE(broken.szError.find((dir / "airwright.xml").string() + ": line 2"), std::string::npos) << broken.szError;

  // A single `<` byte makes the embedded catalogue glossary unreadable. The embedded resources are
  // restored before the checks run.
  platform::Resources::Replace("CentralGlossary.de", {std::byte{'<'}});
  const GlossaryLoad resource = LoadCatalogueGlossary(kLangGerman);
  platform::Resources::RestoreEmbedded();
  EXPECT_EQ(resource.glossary, nullptr);
  EXPECT_NE(resource.szError.find("CentralGlossary.de"), std::string::npos) << resource.szError;
}

TEST(GlossaryLoading, TheInterfaceGlossaryTranslatesMessages)
{
  RegisterProgramMessages();
  const auto glossary = Shipped(LoadInterfaceGlossary(kLangGerman, {}));
  ASSERT_TRUE(glossary);
  // The interface glossary is global. Both values are captured while it is installed, and it is
  // removed before any expectation runs.
  UseInterfaceGlossary(glossary.get());
  const std::string german = GetUnicodeString(kMsgUnableToOpenFile, {"a.awr"});
  const std::uint32_t nLanguage = InterfaceLanguage();
  UseInterfaceGlossary(nullptr);
  EXPECT_EQ(german, "Die Datei a.awr kann nicht ge\u00f6ffnet werden");
  EXPECT_EQ(nLanguage, kLangGerman);
  EXPECT_EQ(GetUnicodeString(kMsgUnableToOpenFile, {"a.awr"}), "Unable to open file a.awr");
  // With no glossary installed, the interface language falls back to English.
  EXPECT_EQ(InterfaceLanguage(), kLangEnglish);
}

// Messages follow the rule of the forms: a text with two translations, or
// with only an empty one, stays English.
TEST(GlossaryLoading, MessagesTakeATranslationOnlyWhenExactlyOneIsFound)
{
  CTUnicodeGlossary glossary;
  glossary.SetTargetLanguage(kLangGerman);
  glossary.AddTermNoNonsense("Save", "Sichern");
  // "Save" now has two distinct translations, so it has no unique one.
  glossary.AddTermNoNonsense("Save", "Speichern");
  // An entry with an empty translation counts as not translated.
  glossary.AddTermNoNonsense("Open", "");
  glossary.AddTermNoNonsense("Close", "Schlie\u00dfen");
  UseInterfaceGlossary(&glossary);
  // All three texts are translated while the glossary is installed, and it is removed before the
  // comparison.
  const std::vector<std::string> shown = {TranslatedText("Save"), TranslatedText("Open"), TranslatedText("Close")};
  UseInterfaceGlossary(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"Save", "Open", "Schlie\u00dfen"}));
}

} // namespace
} // namespace aw::i18n
