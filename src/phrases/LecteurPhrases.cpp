#include "phrases/LecteurPhrases.h"

#include "phrases/Phrases.h"

namespace phrases {

void LecteurPhrases::PlayMldAccpt() {}

void LecteurPhrases::EmettreMidi() {}

void LecteurPhrases::Interrompre() { p_.etat.EnLecture = false; }

}  // namespace phrases
