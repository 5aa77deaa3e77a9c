/*
 * Turns the figures of a collection into labelled text rows, for drawing or as finished print
 * lines. Both parts are built alike: one pass fills the rows with label and figures, leaves the
 * share at 0 and gathers the raw values in a parallel vector, then Scale sets the shares once the
 * largest value is known. The print lines are made from the same parts, so their order and figures
 * match the rows handed out for drawing.
 */
#include "output/overview_rows.h"

#include <algorithm>
#include <cmath>

#include "common/format_text.h"
#include "stamps/amount_texts.h"
#include "stamps/entry_checks.h"
#include "ui/texts.h"

namespace {

constexpr int kPrintedBar = 24;

// Sets each row's share from its value; a part without a positive value has no bars.
void Scale(std::vector<OverviewRow>& rows, const std::vector<double>& values) {
    // Starting at 0 keeps a part that is empty or has only negative values from being divided by
    // its largest value. Values of 50, 200 and -10 give shares of 0.25, 1 and 0.
    double largest = 0;
    for (const double value : values) largest = std::max(largest, value);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].share = largest > 0 ? std::max(values[i], 0.0) / largest : 0;
}

OverviewPart ByCondition(const CollectionOverview& overview) {
    OverviewPart part{texts::kOverviewByCondition, {}};
    std::vector<double> values;
    for (int code = 0; code < kOverviewConditions; ++code) {
        const ConditionFigures& figures = overview.conditions[static_cast<size_t>(code)];
        // Codes below kConditionCodes are looked up by their digit character; the rest count as
        // entries without a condition.
        const std::string label = code < kConditionCodes ? ErhaltungDisplayText(static_cast<char>('0' + code))
                                                         : texts::kOverviewNoCondition;
        part.rows.push_back(
            {label, 0,
             FormatText(texts::kOverviewConditionFigures.For(figures.entries),
                        GroupedCount(figures.entries).c_str(), TotalAmount(figures.value).c_str())});
        // Pushed in step with the row, as Scale matches values to rows by index.
        values.push_back(figures.value);
    }
    Scale(part.rows, values);
    return part;
}

OverviewPart ByNumber(const CollectionOverview& overview) {
    OverviewPart part{texts::kOverviewByNumber, {}};
    std::vector<double> values;
    for (int band = 0; band < overview.bands.count; ++band) {
        const double value = overview.band_values[static_cast<size_t>(band)];
        part.rows.push_back(
            {FormatText(texts::kOverviewBand, static_cast<unsigned long>(overview.bands.First(band)),
                        static_cast<unsigned long>(overview.bands.Last(band))),
             0, TotalAmount(value)});
        values.push_back(value);
    }
    Scale(part.rows, values);
    return part;
}

}  // namespace

std::vector<OverviewPart> OverviewParts(const CollectionOverview& overview) {
    return {ByCondition(overview), ByNumber(overview)};
}

std::vector<std::string> OverviewPrintLines(const CollectionOverview& overview) {
    std::vector<std::string> lines;
    for (const OverviewPart& part : OverviewParts(overview)) {
        lines.push_back(part.title);
        for (const OverviewRow& row : part.rows) {
            // The share lies between 0 and 1, so the count is never negative: 0.25 gives 6 signs,
            // and 0.02 rounds down to none.
            const std::string bar(static_cast<size_t>(std::lround(row.share * kPrintedBar)), '#');
            lines.push_back(
                FormatText(texts::kOverviewPrintRow, row.label.c_str(), bar.c_str(), row.figures.c_str()));
        }
        lines.emplace_back();
    }
    return lines;
}
