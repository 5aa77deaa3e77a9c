/*
 * Holds the single definition of a program-wide string, empty at start.
 */
#include "collections/collection_state.h"

std::string ChosenPath;
