/*
 * Chooses the German message for what a CSV import found wrong, with one function for the problem
 * of a row and one for a problem that concerns the whole file.
 */
#include "ui/csv_texts.h"

#include "common/format_text.h"
#include "ui/texts.h"

const char* CsvProblemText(CsvProblem problem) {
    switch (problem) {
        case CsvProblem::kFieldCount:
            return texts::kCsvFieldCount;
        case CsvProblem::kNoNumber:
            return texts::kCsvNoNumber;
        case CsvProblem::kNotANumber:
            return texts::kCsvNotANumber;
        case CsvProblem::kNotACondition:
            return texts::kCsvNotACondition;
        case CsvProblem::kNotAQuantity:
            return texts::kCsvNotAQuantity;
        case CsvProblem::kNotAnAmount:
            return texts::kCsvNotAnAmount;
        case CsvProblem::kTooLong:
            return texts::kCsvTooLong;
        case CsvProblem::kControlCharacter:
            return texts::kCsvControlCharacter;
        case CsvProblem::kNotInCharacterSet:
            return texts::kCsvNotInCharacterSet;
    }
    // Reached just for a value outside the cases above; without a default label a compiler can
    // warn when a new problem has no text.
    return "";
}

std::string CsvFileProblemText(const CsvImportPlan& plan) {
    switch (plan.file_problem) {
        case CsvFileProblem::kEmpty:
            return texts::kCsvEmptyFile;
        case CsvFileProblem::kNoKnownColumn:
            return texts::kCsvNoKnownColumn;
        case CsvFileProblem::kDuplicateColumn:
            // The one file problem whose text takes a value: a header "Menge" gives: Die Spalte
            // "Menge" kommt doppelt vor.
            return FormatText(texts::kCsvDuplicateColumn, plan.problem_column.c_str());
        case CsvFileProblem::kNone:
            break;
    }
    return {};
}
