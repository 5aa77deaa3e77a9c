// Comparing a filter list received from another collector with the own
// stock list: every foreign entry that meets an own offer or wish is
// marked "*" in the foreign file.  The own collection is only read.
#pragma once

#include <optional>

#include "engine/db.h"
#include "stamps/list_kind.h"
#include "stamps/stamp_collection.h"

struct ComparisonRun {
    long compared = 0;
    long marked = 0;
    // What ended the run early; kDbOk when it reached the foreign file's end.
    EngineStatus failure = kDbOk;
};

// Steps through the foreign file `foreign` from its current position,
// reading each record into own.Second().  A foreign entry is marked when
// the own collection holds the same stamp (catalogue number, Kennung,
// Erhaltung, exactly) with the trading mark `answering` (AnsweringMark of
// the foreign list's kind); without one nothing is marked.
ComparisonRun CompareWithForeignList(StampCollection& own, StampCollection& foreign,
                                     std::optional<TradeMark> answering);
