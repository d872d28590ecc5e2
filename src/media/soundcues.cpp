#include "media/soundcues.h"
