#include "phrases/EcranPhrases.h"

#include "phrases/Phrases.h"

namespace phrases {

std::string EcranPhrases::CalculerNFRnF1E() { return {}; }

}  // namespace phrases
