#pragma once
// Qt's own texts (file dialog, message box buttons) in the user's language.

namespace lumikin {

// Installs Qt's translation for the system locale, found beside the program (a deployed Windows
// build) or in Qt's own translations folder (Debian's qt6-translations-l10n). Without one for
// the locale, Qt's texts stay as they are.
void install_qt_translations();

} // namespace lumikin
