// SPDX-License-Identifier: MIT
#include "app/pages/pagetable.h"
#include "app/widgets/windowfont.h"
#include "app/window/platformstrings.h"
#include "app/window/startahead.h"
#include "app/window/tform1.h"

#include <QApplication>
#include <QScopeGuard>

#include <cstdio>

int main(int argc, char *argv[])
{
    varnholt::StartAhead ahead; // the font configuration and the session bus, on the side
    QApplication app(argc, argv);
    // The thread's use of Qt (the session bus) ends before the application object does.
    const auto finishAhead = qScopeGuard([&ahead] { ahead.finish(); });
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnholt.Varnholt"));
    varnholt::installPlatformStrings(&app);
    ahead.applicationReady();
    ahead.waitForFonts();
    varnholt::setProgramFonts();

    try {
        varnholt::TForm1 form;
        form.show();
        return QApplication::exec();
    } catch (const varnholt::pages::MissingControl &missing) {
        // A form that lacks a control of the catalogue: a broken build, named, not a crash.
        std::fprintf(stderr, "varnholt: %s\n", missing.what());
        return 1;
    }
}
