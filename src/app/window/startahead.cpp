// SPDX-License-Identifier: MIT
#include "app/window/startahead.h"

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
    // The configuration fontconfig makes current here is the one Qt's font database takes:
    // FcInit sets up the default configuration once per process, and later calls only
    // return it.
    m_fonts = std::thread([others] {
        pthread_setaffinity_np(pthread_self(), sizeof others, &others);
        FcInit();
    });
#endif
}

StartAhead::~StartAhead()
{
    waitForFonts();
}

void StartAhead::waitForFonts()
{
    if (m_fonts.joinable())
        m_fonts.join();
}

} // namespace varnholt
