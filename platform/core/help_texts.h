// The help window's own texts, which the program gives in its language.
#pragma once

#include "platform/help.h"

namespace platform {

const HelpWindowTexts& HelpTexts();

}  // namespace platform
