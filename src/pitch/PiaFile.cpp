#include "pitch/PiaFile.h"
