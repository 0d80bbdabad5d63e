// SPDX-License-Identifier: MIT
#include "app/window/startahead.h"

#ifdef VARNHOLT_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace varnholt {

StartAhead::StartAhead()
{
#ifdef VARNHOLT_FONTCONFIG
    // The configuration fontconfig makes current here is the one Qt's font database takes:
    // FcInit sets up the default configuration once per process, and later calls only
    // return it.
    m_fonts = std::thread([] { FcInit(); });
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
