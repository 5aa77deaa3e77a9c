#include "collections/collection_state.h"

bool CollectionOpen = false;
bool CollectionReadOnly = false;
uint16_t CollectionHandle = 0;
RecordBuffer MainRecord{};
RecordBuffer SecondRecord{};
std::string CollectionDataName;
std::string ChosenPath;
