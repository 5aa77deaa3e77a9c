// velmaro --export-csv and --import-csv: the spreadsheet exchange without
// a display.
#pragma once

#include <optional>
#include <span>

// Runs the exchange that the arguments (those after the program's name)
// ask for and returns its exit status: 0 done, 1 nothing changed (the
// reason on stderr), 2 wrong usage.  Nothing when they ask for no exchange.
std::optional<int> RunCsvCommandLine(std::span<char* const> arguments);
