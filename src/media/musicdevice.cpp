#include "media/musicdevice.h"
