#include "exploration/explore_manager.h"
// A rule of a lower game folder that reaches up: the layer check must name this line.
