/*
 * Turns a row of the song table, a pitch or a signal code into slices of the voice file and plays
 * them. Sonner() fetches the text for the current screen, recognises a note name or mark in it and
 * picks the segment in the current language. Done() goes through it when the cursor has left
 * LigneAnnoncee, and SonnerHauteur() after setting the naming flags that texteLigne() reads.
 * Nothing is heard before ouvrir() has found the file, and the mute flags set by the menus decide
 * what Sonner() lets through.
 */
#include "midi/Voice.h"

#include <filesystem>
#include <string_view>

#include "context/Context.h"
// Pitch names
#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "common/Text.h"

namespace midi {

namespace {

// `n` characters of a UTF-8 text from character `debut` (from 1), as many as
// there are.
std::string_view caracteres(std::string_view t, size_t debut, size_t n) {
  size_t i = 0, index = 1;
  auto suivant = [&t](size_t at) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are skipped and an accented
    // letter or a symbol counts as one position.
    ++at;
    while (at < t.size() && (static_cast<unsigned char>(t[at]) & 0xC0) == 0x80) ++at;
    return at;
  };
  while (i < t.size() && index < debut) {
    i = suivant(i);
    ++index;
  }
  // A text shorter than `debut` leaves i at its end, and the result is empty and matches no name.
  size_t fin = i;
  for (size_t k = 0; k < n && fin < t.size(); ++k) fin = suivant(fin);
  return t.substr(i, fin - i);
}

// The order of both tables must follow ItemVoix from Do and from LettreA, because Sonner() adds
// the index found to those items. "So" is what two characters show of Sol.
constexpr std::string_view kSolfege[] = {"Do", "Re", "Mi", "Fa", "So", "La", "Si"};
constexpr std::string_view kLettres[] = {"A", "B", "C", "D", "E", "F", "G"};

// The remainder is the place in the octave counted from C: 61 % 12 = 1 is a black key, 60 % 12 = 0
// a white one.
bool toucheNoire(int32_t hauteur) {
  switch (hauteur % 12) {
    case 1: case 3: case 6: case 8: case 10: return true;
    default: return false;
  }
}

}  // namespace

void Voice::ouvrir() {
  const std::filesystem::path chemin = app_.svc.paths.programDir / kFichierVoix;
  // Passing an error code keeps is_regular_file from throwing when the path can't be examined.
  std::error_code ec;
  // A missing file leaves the player closed: nothing is heard, nothing is said.
  if (std::filesystem::is_regular_file(chemin, ec)) app_.svc.wave.open(chemin.string());
}

void Voice::fermer() { app_.svc.wave.close(); }

std::string Voice::texteLigne(int32_t ligne) const {
  if (ligne <= 0) return {};
  const int ecran = app_.screen.EcranCourant;
  // On the mouse-entry screen the value is a pitch
  if (ecran == app::EcranSaisieSouris) return tl::libelleNote(ligne, nomsLettres_, nomsBemols_);
  int colonne = -1;
  // The range test relies on the three computer-keyboard screens being consecutive in the
  // enumeration.
  if (ecran == app::EcranDurees || (ecran >= app::EcranKeyPCNotes && ecran <= app::EcranKeyPCAccords)) colonne = 1;
  else if (ecran == app::EcranVelocites) colonne = 3;
  return colonne < 0 ? std::string() : app_.song.table.get(ligne, colonne);
}

void Voice::jouer(Segment s) { app_.svc.wave.play(s.debut, s.fin); }

void Voice::avertirDabord() {
  if (EtatTotalMesure == 2) {
    jouer(segmentVoix(ItemVoix::Avertissement, app_.Langue));
    // The warning replaces the short signal; without this reset both would sound for the same row.
    SignalASonner = false;
  }
  if (SignalASonner) jouer(segmentVoix(ItemVoix::SignalCourt, app_.Langue));
}

void Voice::Sonner(int32_t valeur) {
  // With every sound muted, only the warning of a wrong bar still comes
  // through (outside a Notepad correction).
  if (ToutMuet && !(EtatTotalMesure != 0 && !app_.ModeBlocNotes)) return;
  app::Context& a = app_;
  const int langue = a.Langue;
  const int ecran = a.screen.EcranCourant;

  std::string texte;
  if (ecran == app::EcranSaisiePiano) {
    // Any row value speaks as a rest here, and clearing the two flags keeps avertirDabord()
    // silent. The signal codes still take their own case below.
    texte = "S";
    EtatTotalMesure = 0;
    SignalASonner = false;
  } else if (valeur == code_voix::Colonne3) {
    texte = "Colonne3";
  } else if (valeur > code_voix::SignalLong && valeur != code_voix::AvertissementPiano) {
    // The four large negative codes lie at or below SignalLong and so never reach the table.
    texte = texteLigne(valeur);
  }

  // Black keys of the durations screen get the sharp/flat signal after
  // their name; the first one explains it.
  bool signalBemol = false;
  if (ecran == app::EcranDurees && toucheNoire(tl::ValInt(texte))) {
    if (!AnnonceFaite && !ToutMuet && !app_.ModeBlocNotes) {
      a.svc.dialogs.message(a.texts[901], plat::Buttons::OK, a.texts[902]);
      AnnonceFaite = true;
    }
    signalBemol = !BemolMuet;
  }

  // This comes before any segment is chosen, so such a row is passed over without a sound, a
  // pending warning included.
  if (tl::Val(texte) >= 127) return;  // the bound marker of a track

  // Stays {0, 0} when nothing matches; the test on `fin` at the end relies on that.
  Segment choisi;
  switch (valeur) {
    case code_voix::SignalLong: choisi = segmentVoix(ItemVoix::SignalLong, langue); break;
    case code_voix::SignalSecond: choisi = segmentVoix(ItemVoix::SignalSecond, langue); break;
    case code_voix::Avertissement: choisi = segmentVoix(ItemVoix::Avertissement, langue); break;
    case code_voix::SignalCourt: choisi = segmentVoix(ItemVoix::SignalCourt, langue); break;
    case code_voix::AvertissementPiano:
      choisi = segmentVoix(ItemVoix::Avertissement, langue);
      // Both move to row 1 together, so the next Done() sees no difference and doesn't speak that
      // row after the warning.
      a.song.LigneCurseur = 1;
      LigneAnnoncee = 1;
      break;
    default: {
      const std::string_view t = tl::trimLeft(texte);
      const std::string_view entier = tl::trim(texte);
      // The warning is played before the mute test, which is how it is still heard with every
      // sound muted.
      auto marque = [&](ItemVoix item) {
        avertirDabord();
        if (!ToutMuet) choisi = segmentVoix(item, langue);
      };
      auto nom = [&](ItemVoix item) {
        avertirDabord();
        if (ToutMuet) return;
        choisi = segmentVoix(item, langue);
        // Two segments are needed: the name is played at once, and the signal takes its place as
        // the one played at the end.
        if (signalBemol) {
          jouer(choisi);
          choisi = segmentVoix(ItemVoix::SignalBemol, langue);
        }
      };
      int solfege = -1, lettre = -1;
      for (int i = 0; i < 7; ++i) {
        // Positions count from the first non-blank character: in "060 Do" the solfège name fills
        // characters 5 and 6. A letter name is looked for at character 6 alone.
        if (caracteres(t, 5, 2) == kSolfege[i]) solfege = i;
        if (caracteres(t, 6, 1) == kLettres[i]) lettre = i;
      }
      if (solfege >= 0) {
        nom(static_cast<ItemVoix>(static_cast<int>(ItemVoix::Do) + solfege));
      } else if (lettre >= 0) {
        nom(static_cast<ItemVoix>(static_cast<int>(ItemVoix::LettreA) + lettre));
      } else if (entier == "S") {
        marque(ItemVoix::Silence);
      } else if (entier == "@") {
        plat::Control& aide = a.form.ctl("lblLabel", 0);
        aide.caption = a.texts[915];
        aide.foreColor = plat::kWhite;
        aide.backColor = plat::kBlue;
        aide.fontSize = 20;
        marque(ItemVoix::ErreurPiano);
      } else if (entier == "M") {
        if (!ToutMuet) marque(ItemVoix::Mesure);
      } else if (t.starts_with('K')) {
        marque(ItemVoix::Armure);
      } else if (entier == "P") {
        marque(ItemVoix::Piste);
      } else if (t == "Colonne3") {
        if (!ToutMuet) choisi = segmentVoix(ItemVoix::Colonne3, langue);
      } else if (t.starts_with('!')) {
        choisi = segmentVoix(ItemVoix::SignalCourt, langue);
      } else if (valeur > a.song.NbreLignes && !ToutMuet) {
        // Reached only when the text matched nothing above: with 200 rows, value 201 announces the
        // end of the song.
        avertirDabord();
        choisi = segmentVoix(ItemVoix::FinMorceau, langue);
      }
    }
  }

  if (!ToutMuet && choisi.fin > 0) {
    jouer(choisi);
    LigneAnnoncee = a.song.LigneCurseur;
  }
}

// Pitches of the mouse-entry screen
void Voice::SonnerHauteur(int32_t hauteur, bool lettres, bool bemols) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris || hauteur < 1 || hauteur > 126) return;
  // Set before texteLigne() is called, and kept, since Sonner() builds the same text again from
  // them.
  nomsLettres_ = lettres;
  nomsBemols_ = bemols;
  // Letter names of pitches below 10 or from 100 have no letter where the
  // names are read; such a pitch is no row past the song's end either.
  const std::string texte = texteLigne(hauteur);
  bool nomme = false;
  for (int i = 0; i < 7; ++i)
    nomme = nomme || caracteres(texte, 5, 2) == kSolfege[i] || caracteres(texte, 6, 1) == kLettres[i];
  if (nomme) Sonner(hauteur);
}

void Voice::Done() {
  if (LigneAnnoncee != app_.song.LigneCurseur) {
    // Recorded before speaking, so a row that has nothing to say isn't tried again at each
    // completion.
    LigneAnnoncee = app_.song.LigneCurseur;
    int32_t ligne = app_.song.LigneCurseur;
    Sonner(ligne);
  }
  FocusGrille = true;
}

void Voice::etatMenus(bool bemolActif, bool toutActif, bool sonoreActif) {
  app_.form.menu("mnuBemolMuet").enabled = bemolActif;
  app_.form.menu("mnuToutMuet").enabled = toutActif;
  app_.form.menu("mnuSonore").enabled = sonoreActif;
}

void Voice::mnuBemolMuet() {
  BemolMuet = true;
  ToutMuet = false;
  etatMenus(false, true, true);
}

void Voice::mnuSonore() {
  BemolMuet = false;
  ToutMuet = false;
  etatMenus(true, true, false);
}

void Voice::mnuToutMuet() {
  // mnuBemolMuet stays enabled although its flag is set: choosing it lifts the full mute and
  // brings back names without the sharp/flat signal.
  BemolMuet = true;
  ToutMuet = true;
  etatMenus(true, false, true);
}

}  // namespace midi
