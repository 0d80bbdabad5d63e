// SPDX-License-Identifier: MIT
// Qt's own strings (the edit fields' menus, the file dialog) in Chinese like the rest of the
// window, whatever the system locale: Qt's translation qtbase_zh_CN from Qt's translations
// folder.
#pragma once

class QCoreApplication;

namespace varnholt {

// Installs the translation in the application; false if Qt's Chinese translation is not
// installed (the platform strings then stay in English).
bool installPlatformStrings(QCoreApplication *app);

} // namespace varnholt
