// The message of an engine status that reports a failure of the host.
#pragma once

#include <optional>
#include <string>

#include "engine/db.h"

// The text for a host failure's status; for any other host failure it names
// the host's reason. Nothing for a status that is no host failure.
std::optional<std::string> HostFailureText(EngineStatus status);
// The text for a failure the host reported with `hostError` (errno): the
// program's own words where the engine has a status of that meaning, else
// the host's reason.
std::string HostErrorText(int hostError);
