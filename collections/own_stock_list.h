// How the filter and comparison commands begin and end: the own stock list
// is chosen in the file selection box and opened; only an own stock list
// that holds records goes on.
#pragma once

#include <cstdint>
#include <string>

// Closes an open collection, then runs the box of `mode` under `title`;
// true when a file was chosen into `result`.
bool ChooseOwnCollection(uint16_t mode, const char* title, std::string& result);
// Opens the collection `data_name`, rewinds it and reads its owner data.
// A filter file and an empty collection are refused; the caption names an
// own stock list. True when the run may start.
bool OpenOwnStockList(const char* data_name);
// Closes the collection, if open, and names none in the caption.
void CloseOwnCollection();
