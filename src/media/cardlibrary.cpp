#include "media/cardlibrary.h"
