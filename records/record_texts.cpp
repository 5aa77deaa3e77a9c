/*
 * Holds one entry's texts for the whole program, value-initialised at start.
 */
#include "records/record_texts.h"

StampEntry RecordTexts{};

void ClearRecordTexts() { RecordTexts.Clear(); }
