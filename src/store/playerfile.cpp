#include "store/playerfile.h"
