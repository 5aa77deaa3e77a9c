#include "pictures/picture_state.h"

std::string ShownPicture;
PictureStateData PictureState;
uint16_t PalettePresent = 0;
