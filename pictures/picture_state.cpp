/*
 * Defines the shared picture state, which starts out with no picture loaded.
 */
#include "pictures/picture_state.h"

char ShownPicture[kShownPictureSize] = {};
PictureStateData PictureState;
uint16_t PalettePresent = 0;
