#include "collections/collection_state.h"

bool CollectionOpen = false;
bool CollectionReadOnly = false;
uint16_t CollectionHandle = 0;
RecordBuffer MainRecord{};
RecordBuffer SecondRecord{};
char CollectionDataName[kFileNameSize] = {};
char ChosenPath[kFileNameSize] = {};
