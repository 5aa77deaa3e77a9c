// The one validator that resolves an operation's request: the engine is
// started on first use, and handles, ids and access are checked.
#pragma once

#include "engine/frame/frame.h"

// Validator flags.
constexpr unsigned kNeedData = 0x01;
constexpr unsigned kNeedIndex = 0x02;
constexpr unsigned kWriteAccess = 0x04;
constexpr unsigned kKeyLookup = 0x08;
constexpr unsigned kFieldLookup = 0x10;

// Initialises the engine when no DbInit has run yet.  Inline: every field
// read passes here.
[[nodiscard]] inline EngineStatus EnsureInitialised() { return EngineInitialised() ? kDbOk : DbInit(); }

// Resolves handles, ids and access of a request (flags: kNeed..., ...).
[[nodiscard]] EngineStatus ValidateRequest(RequestBlock& request, unsigned flags);

// A field of a pair's data file.
struct DataField {
    FileControlBlock* data = nullptr;
    const DictEntry* entry = nullptr;
    uint16_t index = 0;  // in the data file's entry table
};

// What ValidateRequest with kNeedData | kFieldLookup resolves for `fieldId`
// (0 = the data file entry), with its statuses, for the field operations,
// which run for every field of every record and need nothing else.
[[nodiscard]] inline EngineStatus ResolveDataField(uint16_t handle, uint16_t fieldId, DataField& field) {
    const EngineStatus status = EnsureInitialised();
    if (status != kDbOk) return status;
    if (!SlotInUse(handle)) return kDbIllegalParameter;
    FileControlBlock* fcb = g_engine.handles[handle].fcb;
    if (fcb->isIndex()) {
        if (fcb->partner == 0) return kDbIllegalParameter;
        fcb = g_engine.handles[fcb->partner].fcb;
    }
    field.data = fcb;
    field.entry = FieldEntry(fcb, fieldId, field.index);
    return field.entry != nullptr ? kDbOk : kDbIllegalParameter;
}
