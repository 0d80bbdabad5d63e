// SPDX-License-Identifier: MIT
#include "app/window/startahead.h"

#include "app/pages/pagepictures.h"

#include <QDBusConnection>
#include <QGuiApplication>

#ifdef VARNHOLT_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace varnholt {

namespace {

#if defined(VARNHOLT_FONTCONFIG) && defined(__linux__)
// The processors this process may run on, less the one the calling thread runs on now; false
// when that leaves none. The kernel tends to put a new thread on its creator's processor and
// leave it there while other processors are idle: the reading would then take its time from
// the main thread (a start 3 ms slower, measured), where on another processor it overlaps it.
bool otherProcessors(cpu_set_t &others)
{
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof others, &others) != 0)
        return false;
    CPU_CLR(here, &others);
    return CPU_COUNT(&others) > 0;
}
#endif

} // namespace

StartAhead::StartAhead()
{
#if defined(VARNHOLT_FONTCONFIG) && defined(__linux__)
    cpu_set_t others;
    if (!otherProcessors(others))
        return;
    m_fontsDone = m_fontsRead.get_future();
    m_thread = std::thread([this, others, connect = m_connectBus.get_future()]() mutable {
        pthread_setaffinity_np(pthread_self(), sizeof others, &others);
        // The configuration fontconfig makes current here is the one Qt's font database
        // takes: FcInit sets up the default configuration once per process, and later calls
        // only return it.
        FcInit();
        m_fontsRead.set_value();
        const Next next = connect.get();
        if (next == Next::Stop)
            return;
        // The bridge then finds the connection made (or being made, and waits for it).
        if (next == Next::ConnectAndRead)
            QDBusConnection::sessionBus();
        readPicturesAhead();
    });
#endif
}

StartAhead::~StartAhead()
{
    finish();
}

void StartAhead::finish()
{
    if (!m_busDecided) {
        m_busDecided = true;
        m_connectBus.set_value(Next::Stop);
    }
    if (m_thread.joinable())
        m_thread.join();
}

void StartAhead::applicationReady()
{
    if (m_busDecided)
        return;
    m_busDecided = true;
    const bool bus = QGuiApplication::platformName().startsWith(QLatin1String("xcb"))
        && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    m_connectBus.set_value(bus ? Next::ConnectAndRead : Next::Read);
}

void StartAhead::waitForFonts()
{
    if (m_fontsDone.valid())
        m_fontsDone.wait();
}

} // namespace varnholt
