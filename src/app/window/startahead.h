// SPDX-License-Identifier: MIT
// Work of the start that needs no window, done on a thread of its own while the main thread
// connects to the display server and loads the platform plugin: fontconfig reading the
// machine's font configuration (its XML files and its caches), which the first font of the
// window would otherwise read on the main thread, and which any program that draws text on
// this desktop reads once.
#pragma once

#include <thread>

namespace varnholt {

class StartAhead {
public:
    // Starts the reading, on a processor other than the main thread's; before the
    // application object, which it does not need. On a single processor nothing is started.
    StartAhead();
    // Waits for the reading (if it has not ended yet).
    ~StartAhead();
    StartAhead(const StartAhead &) = delete;
    StartAhead &operator=(const StartAhead &) = delete;

    // Waits for the font configuration: before the first use of a font, so that the reading
    // and Qt's font database never set fontconfig up at the same time.
    void waitForFonts();

private:
    std::thread m_fonts;
};

} // namespace varnholt
