// The record commands of the Datei and Report menus that work on the whole
// open collection: automatic numbering and the value reports.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "stamps/value_totals.h"

// Runs AUTONUM over the open collection, with `owner` as its owner.
void RunNumberingDialog(WindowHandle owner);
intptr_t NUMERIERUNGDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);

// Totals the open collection's values weighted by quantity and shows them
// in an information box owned by `owner`. A walk that cannot read every
// entry says how far it got instead of showing totals.
void ValueReport(WindowHandle owner, ReportKind kind);
