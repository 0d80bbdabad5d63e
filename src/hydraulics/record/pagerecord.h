// SPDX-License-Identifier: MIT
// One calculation of a catalogue page as every front end shows it: the inputs as read and the
// settings in force, the friction method with every parameter, the inner diameter used, the
// formula with its equation and symbols, the writes in order with the notices and the end,
// and the design checks with the service they assumed. The window, the command line and the
// browser page render this record; none of them computes a loss, a gradient or an inner
// diameter of its own.
//
//     PageTexts texts;                       // as the page's fields hold them
//     texts[FieldRole::Size] = "100";
//     ...
//     CalculationOptions options;            // the page's formula and checks by default
//     options.friction.zetaSum = 5;          // local losses as sum(zeta) v^2/2g
//     const PageRecord record = calculateRecord(pageEntry(PageId::Steel), texts, options);
#pragma once

#include "hydraulics/catalogue/catalogue.h"
#include "hydraulics/design/designchecks.h"
#include "hydraulics/design/methodgradient.h"
#include "hydraulics/record/formulatexts.h"

#include <optional>
#include <string>
#include <vector>

namespace varnholt {

// How the gradient and the local loss are found beyond the settings page: the page's own
// formula (Handbook) or a friction method of GB 50013-2018 7.2.2 with its parameters, and the
// local loss as the page's ratio of the friction loss or as sum(zeta) v^2/2g (7.2.3).
struct FrictionOptions {
    FrictionMethod method = FrictionMethod::Handbook;
    MethodParameters parameters;
    std::optional<double> zetaSum;
};

struct CalculationOptions {
    FrictionOptions friction;
    DesignOptions design;
};

// Why the friction options do not apply to a page's inputs (`flowGiven`: a flow is typed);
// None when they do. The standard's methods take pipes flowing full, from a flow.
enum class FrictionRefusal { None, NotFullPipe, NoFlow };
FrictionRefusal frictionRefusal(const PageEntry &page, bool flowGiven,
                                const FrictionOptions &friction);

struct PageRecord {
    const PageEntry *page = nullptr;
    PageTexts inputs; // the texts as read, the mode and the settings in force
    FrictionOptions friction; // the method in force and its parameters
    // The formula of the gradient, with its equation and symbols; null where the page has no
    // formula (none chosen on the settings page).
    const FormulaText *formula = nullptr;
    std::optional<double> innerDiameterMm; // of the picked size; none when none is picked
    PageOutcome outcome; // the writes in order, the notices, the end
    // The closing notice, or the text of the error box; empty when done.
    std::string message;
    // The service that the gravity checks assumed; none for a pressure pipe or without checks.
    std::optional<Service> service;
    std::vector<DesignCheck> checks; // none when the calculation did not finish or checks are off

    // The text and number that the calculation last wrote into `field`, or null.
    const PageEvent *written(PageField field) const;
};

// Runs the page's procedure on `texts` with `options`: the page's formula, or the friction
// method's gradient with the losses from it; the checks of the result. Friction options that
// do not apply (frictionRefusal) are the caller's to refuse; here they are not applied.
PageRecord calculateRecord(const PageEntry &page, PageTexts texts,
                           const CalculationOptions &options);
// The same on the texts already in `record.inputs`, into the record itself: a caller that
// keeps one record from calculation to calculation keeps the memory of its texts and lists.
void calculateRecord(const PageEntry &page, const CalculationOptions &options, PageRecord &record);

// Checks the record's finished calculation again under `design` (another service, checks on
// or off): its checks and the service they assume.
void checkRecord(PageRecord &record, const DesignOptions &design);

// The inner diameter in mm that the page's procedure takes for the picked size `size`.
double pageInnerDiameterMm(const PageEntry &page, int size, UpvcRating rating);

// The formula that the page's gradient takes under these settings and friction options.
const FormulaText *pageFormula(const PageEntry &page, const PageSettings &settings,
                               FrictionMethod method);

} // namespace varnholt
