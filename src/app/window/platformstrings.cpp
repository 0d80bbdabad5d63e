// SPDX-License-Identifier: MIT
#include "app/window/platformstrings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace varnholt {

namespace {

// The message boxes of the calculators keep their one "OK" button, as the OK buttons of
// the pages do; every other string of Qt is taken from its translation.
class PlatformTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(sourceText, "OK") == 0)
            return {};
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

} // namespace

bool installPlatformStrings(QCoreApplication *app)
{
    auto *translator = new PlatformTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace varnholt
