#include "store/settingsfile.h"
