// The commands' output files: written in one step, a failure in one message.

#include "cli/Commands.h"

#include "i18n/BaseMsgMan.h"

namespace aw::cli {

CommandError SaveFailure(const docs::CTDocWriteError& error)
{
  return CommandError(i18n::GetUnicodeString(error.nMsgNo, {error.szFileName}) + " (" + error.szReason + ")");
}

void WriteOutputFile(const std::string& szFile, std::string_view bytes)
{
  if (const std::optional<docs::CTDocWriteError> failure = docs::SaveDocumentFile(szFile, bytes))
    throw SaveFailure(*failure);
}

} // namespace aw::cli
