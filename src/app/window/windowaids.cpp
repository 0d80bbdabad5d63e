// SPDX-License-Identifier: MIT
#include "app/window/windowaids.h"

#include "app/access/accessiblenames.h"
#include "app/access/appearance.h"
#include "app/access/checkstatus.h"
#include "app/access/regions.h"
#include "app/access/tabchain.h"
#include "app/pages/pagetable.h"
#include "app/report/pagemenu.h"
#include "app/report/pagereport.h"

namespace varnholt {

void installWindowAids(QWidget *form)
{
    keyboard::TabChain::install(form);
    access::installAccessibleNames(form);
    // The notice reads the form's controls found once, on its first announcement.
    access::installRegions(form,
                           [form, fields = static_cast<const pages::FormFields *>(nullptr)](
                               const QWidget *page) mutable {
                               if (!fields)
                                   fields = &pages::FormFields::of(form);
                               return report::resultSentence(*fields, page);
                           });
    access::installAppearance(form);
    report::PageMenu::install(form);
    access::installCheckStatus(form);
}

} // namespace varnholt
