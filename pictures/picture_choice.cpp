/*
 * Defines the shared picture choice, which starts out as none.
 */
#include "pictures/picture_choice.h"

bool PictureChosen = false;
char ChosenPicture[kPathSize] = {};
