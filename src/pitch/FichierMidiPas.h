// A standard MIDI file of step-entered notes, read whole into memory: the
// variable-length numbers, the events skipped by their length, the six
// lowest and highest notes of the file, and its tracks' note and controller
// events in order for the decoders. Qt-free.
#pragma once
