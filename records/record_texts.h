// The current entry as text: the buffers every dialog, report, filter,
// print and export reads and writes.
#pragma once

#include "stamps/entry_checks.h"
#include "stamps/stamp_entry.h"

extern StampEntry RecordTexts;

void ClearRecordTexts();
