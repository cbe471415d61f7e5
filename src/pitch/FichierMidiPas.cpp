#include "pitch/FichierMidiPas.h"
