// The picture chosen in the picture box since it was last opened.
#pragma once

constexpr int kPathSize = 128;

extern bool PictureChosen;
extern char ChosenPicture[kPathSize];
