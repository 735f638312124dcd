#include "i18n/GlossaryLoading.h"

#include "catalogue/CatalogueText.h"
#include "i18n/BaseMsgMan.h"
#include "i18n/LocalizationSupport.h"
#include "i18n/MendedTexts.h"
#include "i18n/XMLGlossaryIO.h"
#include "platform/Resources.h"

#include <system_error>

namespace aw::i18n {
namespace {

std::uint32_t& CurrentInterfaceLanguage()
{
  static std::uint32_t nLanguage = kLangEnglish;
  return nLanguage;
}

GlossaryLoad Loaded(bool bOk, std::unique_ptr<CTUnicodeGlossary> glossary, std::string szError)
{
  GlossaryLoad load;
  if (bOk) {
    AddMendedTerms(*glossary); // a glossary of an earlier version keeps translating
    load.glossary = std::move(glossary);
  }
  else
    load.szError = std::move(szError);
  return load;
}

// A file's language and the chosen one: the primary languages are compared,
// so that a file of English (United Kingdom) serves English; a file without
// a language serves any.
bool SameLanguage(std::uint32_t nFileLanguage, std::uint32_t nChosen)
{
  constexpr std::uint32_t kPrimary = 1023;
  return nFileLanguage == 0 || (nFileLanguage & kPrimary) == (nChosen & kPrimary);
}

} // namespace

std::uint32_t InterfaceLanguage()
{
  return CurrentInterfaceLanguage();
}

void SetInterfaceLanguage(std::uint32_t nLanguageId)
{
  CurrentInterfaceLanguage() = nLanguageId;
}

bool HasInterfaceTexts(std::uint32_t nLanguageId)
{
  const CTLanguageDefinition* language = CTLanguageDefinition::FindLanguage(nLanguageId);
  if (!language)
    return false;
  if (language->v_iso_2letterCode == "en")
    return true;
  const std::optional<platform::ResourceBytes> bytes =
    platform::Resources::Find(GlossaryResourceName(kInterfaceGlossaryResource, nLanguageId));
  return bytes && !bytes->empty();
}

std::string GlossaryResourceName(std::string_view szBaseName, std::uint32_t nLanguageId)
{
  const CTLanguageDefinition* language = CTLanguageDefinition::FindLanguage(nLanguageId);
  if (!language)
    return std::string(szBaseName);
  return std::string(szBaseName) + "." + std::string(language->v_iso_2letterCode);
}

GlossaryLoad LoadGlossaryResource(std::string_view szName)
{
  const std::optional<platform::ResourceBytes> bytes = platform::Resources::Find(szName);
  if (!bytes || bytes->empty())
    return {};
  auto glossary = std::make_unique<CTUnicodeGlossary>();
  std::string szWhere;
  const bool bOk = CTExcelXMLGlossaryIO().LoadGlossary(
    std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), *glossary, szWhere);
  return Loaded(bOk, std::move(glossary), "the glossary resource " + std::string(szName) + ": " + szWhere);
}

GlossaryLoad LoadInterfaceGlossary(std::uint32_t nLanguageId, const std::filesystem::path& besideProgram)
{
  std::error_code ec;
  if (!besideProgram.empty() && std::filesystem::exists(besideProgram, ec)) {
    auto glossary = std::make_unique<CTUnicodeGlossary>();
    std::string szError;
    const bool bOk = CTExcelXMLGlossaryIO().LoadGlossaryFromFile(besideProgram, *glossary, szError);
    // A translator's file of another language would mix two languages with
    // the catalogue's texts: the chosen language wins.
    if (!bOk || SameLanguage(glossary->TargetLanguage(), nLanguageId))
      return Loaded(bOk, std::move(glossary), "the glossary file " + szError);
  }
  return LoadGlossaryResource(GlossaryResourceName(kInterfaceGlossaryResource, nLanguageId));
}

GlossaryLoad LoadCatalogueGlossary(std::uint32_t nLanguageId)
{
  return LoadGlossaryResource(GlossaryResourceName(kCatalogueGlossaryResource, nLanguageId));
}

void UseInterfaceGlossary(const CTUnicodeGlossary* pGlossary)
{
  if (!pGlossary) {
    SetMessageTranslator({});
    catalogue::SetMessageTextSource({});
    SetInterfaceLanguage(kLangEnglish);
    return;
  }
  // As on forms, only a text with exactly one translation is translated.
  SetMessageTranslator([pGlossary](const std::string& szText) {
    return pGlossary->UniqueTranslationFor(szText).value_or(szText);
  });
  // The catalogue's numbered texts (units, frequencies) are program messages.
  RegisterProgramMessages();
  catalogue::SetMessageTextSource([](int nMsgNo) { return GetUnicodeString(nMsgNo); });
  SetInterfaceLanguage(pGlossary->TargetLanguage() != 0 ? pGlossary->TargetLanguage() : kLangEnglish);
}

} // namespace aw::i18n
