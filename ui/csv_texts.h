// The words for what a CSV import refuses, for the dialog and the command line.
#pragma once

#include <string>

#include "stamps/csv_import.h"

// CP1252, as every text of the program.
const char* CsvProblemText(CsvProblem problem);
// The file's problem; kNone gives an empty text.
std::string CsvFileProblemText(const CsvImportPlan& plan);
