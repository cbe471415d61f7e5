// Which screen or mode is in force, and the screen families used by the save
// questions.
#pragma once

namespace app {

enum Ecran : int {
  EcranDepart = 0,
  EcranSaisiePiano = 1,
  EcranSaisieSouris = 2,  // pitches picked with the mouse on the score pages
  EcranDurees = 3,
  EcranVelocites = 4,
  EcranExtremesBasses = 5,
  EcranExtremesHautes = 6,
  EcranImportMidiPiano = 9,
  EcranPhrases = 10,
  EcranParcours = 11,
  EcranFichierQvx = 12,
  EcranEcoute = 13,
  EcranCalculEvenements = 14,
  EcranTranspositionZone = 15,
  EcranTranspositionPas = 16,
  EcranErreursQvx = 17,
  EcranImportMidi = 18,
  EcranAccueil = 19,
  EcranAideKeyPC = 20,
  EcranAideKeyPC2 = 26,
  EcranAideKeyPC3 = 28,
  EcranKeyPCNotes = 29,
  EcranKeyPCOctaves = 30,
  EcranKeyPCAccords = 31,
  EcranTranspositionSeuil = 38,
  EcranAideDurees = 39,
  EcranOptionsExportMidi = 40,
  EcranClefInconnue = 41,
  EcranClefConnue = 42,
  EcranMesuresTransposition = 43,
  EcranAideVelocites = 44,
  EcranListeMesuresDurees = 45,
  EcranListeMesuresVelocites = 46,
  EcranListeMesuresPhrases = 47,
  EcranListeMesuresEcoute = 48,
  EcranMesuresDifferentes = 49,
  EcranEcouteMidiIn = 52,
  EcranRechercheMK = 53,
  EcranListeMesuresPiano = 54,
  EcranArpegeLiaisons = 55,
  EcranNouveauDossier = 57,
  EcranEnregistrementPianiste = 60,
};

// Whether `value` is one of the screen values above.
bool isScreenValue(int value);

enum class Famille { Aucune, Piano, KeyPC, Durees, Velocites };

// The family of a screen: piano 1, 5, 6; computer keyboard 29-31;
// durations 3, 13-16; velocities 4, 10-12, 17; others none.
Famille familleEcran(int ecran);

struct ScreenState;

struct ScreenState {
  int EcranCourant = 0;
  int EcranPrecedent = 0;
  int EcranRetourAide = 0;
  // The work screen under a help page, list mode or option screen: the
  // family used when a question is asked from there.
  int EcranTravail = 0;

  // A screen change: sets EcranCourant and remembers the work screen.
  void set(int v) {
    EcranCourant = v;
    if (v == EcranDepart || v == EcranAccueil || familleEcran(v) != Famille::Aucune) EcranTravail = v;
  }
};

// The family to ask by: the current screen's own, or, from a screen outside
// the four families, that of the work screen underneath.
Famille familleQuestion(const ScreenState& s);

}  // namespace app
