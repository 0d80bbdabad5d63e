// SPDX-License-Identifier: MIT
// Work of the start that needs no window, done on a thread of its own while the main thread
// goes on with the start:
// - fontconfig reading the machine's font configuration (its XML files and its caches), which
//   the first font of the window would otherwise read on the main thread, and which any
//   program that draws text on this desktop reads once; meanwhile the main thread connects to
//   the display server and loads the platform plugin;
// - then, on X11, the connection to the desktop's session bus, which Qt's accessibility bridge
//   opens (and waits for) when the first control of the window is built, and the pictures of
//   the first paint (glyphs, icon, the shown page's photograph); meanwhile the main thread
//   sets up the fonts and builds the form.
#pragma once

#include <future>
#include <thread>

namespace varnholt {

class StartAhead {
public:
    // Starts the reading, on a processor other than the main thread's; before the
    // application object, which it does not need. On a single processor nothing is started.
    StartAhead();
    // Ends the thread: the same as finish().
    ~StartAhead();
    StartAhead(const StartAhead &) = delete;
    StartAhead &operator=(const StartAhead &) = delete;

    // Once the application object exists: the thread may connect to the session bus (on the
    // X11 platform with a session bus, as Qt's accessibility bridge would), then reads the
    // pictures of the first paint.
    void applicationReady();

    // Waits for the font configuration: before the first use of a font, so that the reading
    // and Qt's font database never set fontconfig up at the same time.
    void waitForFonts();

    // Waits for the thread to end (telling it not to connect if applicationReady was not
    // called): before the application object is destroyed, as the connection is Qt's.
    void finish();

private:
    std::promise<void> m_fontsRead;
    std::future<void> m_fontsDone;
    // What the thread does once the application object exists (or will not).
    enum class Next { Stop, Read, ConnectAndRead };
    std::promise<Next> m_connectBus;
    bool m_busDecided = false;
    std::thread m_thread;
};

} // namespace varnholt
