#pragma once
// Web addresses and mail addresses handed to the desktop: the maker's logo,
// the standards notice and the support address open through these.

#include <QString>

namespace aw::app {

// The maker's web site, which the logo in the window opens.
QString MakerWebAddress();

// Opens the address in the desktop's browser.
void OpenWebAddress(const QString& szAddress);
// Opens the desktop's mail program with a new message to the address.
void SendMailTo(const QString& szAddress);

} // namespace aw::app
