/* libskimap.so: the C interface (skimap.h) and the Java entry points (MapNative), linked in
 * whole from their static libraries. This file only gives the library a source of its own. */
#include "skimap/skimap.h"
