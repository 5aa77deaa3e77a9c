/*
 * Holds the state shared by loading and drawing, initially empty.
 */
#include "pictures/picture_state.h"

PictureStateData PictureState;
uint16_t PalettePresent = 0;
