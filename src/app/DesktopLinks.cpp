#include "app/DesktopLinks.h"

#include "app/UserPrompts.h"
#include "catalogue/ClDocumentation.h"

namespace aw::app {

QString MakerWebAddress()
{
  return QString::fromLatin1(Cls_BrisaDocumentation::kWebHost);
}

void OpenWebAddress(const QString& szAddress)
{
  UserPrompts::Current().OpenWithApplication(szAddress);
}

void SendMailTo(const QString& szAddress)
{
  UserPrompts::Current().OpenWithApplication(QStringLiteral("mailto:") + szAddress);
}

} // namespace aw::app
