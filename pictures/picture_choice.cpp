/*
 * Defines the choice as none made, with an empty path.
 */
#include "pictures/picture_choice.h"

bool PictureChosen = false;
std::string ChosenPicture;
