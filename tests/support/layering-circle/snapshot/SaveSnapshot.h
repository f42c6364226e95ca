#pragma once
// Saving that knows the pages which save through it: a circle, refused.
#include "pages/PageDef.h"
