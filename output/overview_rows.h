// The chart of a collection as rows: each part (by condition, by band of
// catalogue numbers) a title and one row per condition or band with its
// label, its share of the part's largest value (for the bar) and its
// figures. The dialog draws them, the printout prints them.
#pragma once

#include <string>
#include <vector>

#include "stamps/collection_overview.h"

struct OverviewRow {
    std::string label;
    double share = 0;  // 0 to 1: the bar's length against the longest
    std::string figures;
};

struct OverviewPart {
    std::string title;
    std::vector<OverviewRow> rows;
};

std::vector<OverviewPart> OverviewParts(const CollectionOverview& overview);
// The printed lines: a part's title, then a row a line with its bar in "#".
std::vector<std::string> OverviewPrintLines(const CollectionOverview& overview);
