// The higher folder uses the lower one, as it may; with the include above, the two form a cycle.
#pragma once

#include "progression/book.h"
