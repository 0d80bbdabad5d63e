// SPDX-License-Identifier: MIT
#include "app/window/windowaids.h"

#include "app/access/accessiblenames.h"
#include "app/access/appearance.h"
#include "app/access/checkstatus.h"
#include "app/access/regions.h"
#include "app/access/tabchain.h"
#include "app/report/pagemenu.h"
#include "app/report/pagereport.h"

namespace varnholt {

void installWindowAids(QWidget *form)
{
    keyboard::TabChain::install(form);
    access::installAccessibleNames(form);
    access::ResultNotice *notice = access::installRegions(form);
    access::installAppearance(form);
    // The notice tells the results that the page menu records after each calculation.
    const report::PageMenu *menu = report::PageMenu::install(form);
    QObject::connect(menu, &report::PageMenu::recorded, notice,
                     [notice](const QWidget *page, const QList<report::ReportLine> &lines) {
                         notice->announce(report::resultSentence(lines, page));
                     });
    access::installCheckStatus(form);
}

} // namespace varnholt
