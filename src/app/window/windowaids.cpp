// SPDX-License-Identifier: MIT
#include "app/window/windowaids.h"

#include "app/access/accessiblenames.h"
#include "app/access/appearance.h"
#include "app/access/regions.h"
#include "app/access/tabchain.h"
#include "app/report/pagemenu.h"
#include "app/report/pagereport.h"

namespace varnholt {

void installWindowAids(QWidget *form)
{
    keyboard::TabChain::install(form);
    access::installAccessibleNames(form);
    access::installRegions(
        form, [form](const QWidget *page) { return report::resultSentence(form, page); });
    access::installAppearance(form);
    report::PageMenu::install(form);
}

} // namespace varnholt
