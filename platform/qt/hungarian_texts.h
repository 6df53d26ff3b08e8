// Qt's own texts (dialog buttons, the file dialog) in Hungarian, like the programs' own
// texts: the programs speak Hungarian whatever language the desktop is set to.
#pragma once

class QCoreApplication;

namespace quillo::platform {

// Loads Qt's Hungarian translation into the application; false when it is not installed
// (Debian package qt6-translations-l10n), and Qt's texts then stay English.
bool InstallHungarianQtTexts(QCoreApplication& application);

}  // namespace quillo::platform
