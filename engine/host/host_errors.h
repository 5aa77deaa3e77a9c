// The one translation of the host's error numbers into engine statuses.
//
// Host failures with a meaning the engine's small codes already carry get
// those codes (file not found, access denied, out of memory, ...); every
// other failure gets a code of its own from the kSys... range at 0xE000, so
// no host number is ever mistaken for another meaning.  The number itself is
// kept for the message (DbLastHostError).
#pragma once

#include "engine/db.h"

// The status that reports host error `hostError`, without remembering it.
EngineStatus StatusOfHostError(int hostError);

// Remembers `hostError` as the last host failure and returns its status.
EngineStatus HostFailure(int hostError);

// HostFailure for errno as the failed host call left it; a call that left
// none counts as an input/output error.
EngineStatus HostFailureFromErrno();

// A whole-file lock the host refused at open: a conflict means another
// program holds the file (kSysFileInUse); any other refusal maps as usual.
EngineStatus LockRefused(int hostError);
