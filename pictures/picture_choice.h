// The picture chosen in the picture box since it was last opened.
#pragma once

#include <string>

extern bool PictureChosen;
// Its full path, never longer than an entry's picture field holds.
extern std::string ChosenPicture;
