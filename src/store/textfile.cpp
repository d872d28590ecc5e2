#include "store/textfile.h"
