/*
 * Carries the lines of a velocities text into the song table in two passes over the list lstBloc.
 * In the first, each line that is not a comment is parsed, the grid moves to the row it names, and
 * its velocity or accent is written at that cursor row, so the move has to come before the write.
 * The second pass places the arpeggio lines through the grid's F3 key. The steps talk through the
 * shared velocities state: ValeurBlocNotes is "-1" for a line that cannot be placed, and
 * LigneArpegeBlocNotes and RejeuAccentsBlocNotes are filled for a replayed key, then emptied.
 */
#include "notepad/ImportVelo.h"

#include <algorithm>

#include "context/Context.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "velocities/Velocites.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "notepad/BlocNotes.h"
#include "notepad/CibleVelo.h"
#include "notepad/LigneVelo.h"
#include "notepad/TexteBlocNotes.h"

namespace notepad {

namespace {

// The lines of a velocities text: whole lines (commas belong to them),
// empty ones left out, comments as typed, others without blanks and in lower
// case.
std::vector<std::string> lignesTexteVelo(std::string_view octets) {
  Encodage e;
  const std::string texte = decoderTexte(octets, e);
  std::vector<std::string> lignes;
  size_t i = 0;
  while (i < texte.size()) {
    size_t fin = texte.find_first_of("\r\n", i);
    if (fin == std::string::npos) fin = texte.size();
    std::string ligne = texte.substr(i, fin - i);
    i = fin;
    // CR LF counts as one break: the CR is stepped over here and the LF just below. A lone CR or
    // LF ends a line too.
    if (i < texte.size() && texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    if (i < texte.size()) ++i;
    if (tl::trim(ligne).empty()) continue;
    // A comment typed after leading blanks takes this branch, but then begins with its apostrophe,
    // so the import loop still skips it.
    if (ligne[0] != '\'') {
      ligne = tl::lowerAscii(tl::withoutBlanks(ligne));
      std::erase(ligne, '\t');
    }
    lignes.push_back(std::move(ligne));
  }
  return lignes;
}

// Pads to 25 characters so that the remarks line up: "17*3=40" gets 18 blanks. A text of 25 or
// more gets 4, so the remark stays apart from it.
std::string complete25(std::string texte) {
  texte += texte.size() >= 25 ? std::string(4, ' ') : std::string(25 - texte.size(), ' ');
  return texte;
}

}  // namespace

void ImportVelo::NmesureNdureePalmVelo(std::string& ligne) {
  app::Context& a = b_.app;
  velocities::EtatVelocites& e = b_.velocites.etat;
  const LigneVelo l = analyserLigneVelo(ligne);
  // Emptied first, so that an ignored line does not leave the previous line's value to be read.
  e.ValeurBlocNotes.clear();
  if (l.issue == LigneVelo::Ignoree) return;
  if (l.issue == LigneVelo::Erreur) {
    e.ValeurBlocNotes = "-1";
    return;
  }
  e.NMesBlocNotes = l.mesure;
  e.NDureeBlocNotes = l.duree;
  e.ValeurBlocNotes = l.valeur;
  // Replaced before the target row is looked for: a line without a target also comes back as its
  // suffix, so callers test ValeurBlocNotes for "-1" first.
  ligne = l.suite;
  const int32_t cible = chercherCibleVelo(a.song, l);
  if (cible < 1) {
    e.ValeurBlocNotes = "-1";
    return;
  }
  b_.grille.Positionner(int32_t(cible));
}

void ImportVelo::mnuOuvrirVeloPalmClick() {
  app::Context& a = b_.app;
  const app::Texts& t = a.texts;
  plat::Form& f = a.form;
  grid::GridKeys& k = b_.touchesGrille;
  b_.fenetre.prendreMenuFichierOuvert();
  if (a.screen.EcranCourant != app::EcranVelocites || b_.ImportBlocNotesEnCours) {
    a.svc.dialogs.beep();
    return;
  }
  // Set before the first dialog, so that a second call is refused with a beep. Each way out from
  // here must clear it, through abandonner or terminer.
  b_.ImportBlocNotesEnCours = true;
  a.ModeBlocNotes = true;
  plat::Control& lst = f.ctl("lstBloc");
  lst.listIndex = -1;
  f.ctl("lblLabel", 0).caption = t[627];

  // The velocity work file the text speaks of (the one on the screen when
  // its dialog is cancelled).
  if (!b_.fenetre.ouvrirWek()) {
    abandonner();
    return;
  }
  lst.r = {3200, 6500, 2100, 5400};
  lst.fontSize = a.taille(10);
  lst.items.clear();
  lst.visible = true;
  // 0 while the heading goes through the loop, 2 from the first line of the text on.
  k.setEtatImportVeloPalm(0);
  k.setEtatListeBlocNotes("Cacher");

  const std::string chemin = b_.fenetre.dialogueFichier(t[605], t[1027], "&*.txt");
  if (chemin.empty()) {
    abandonner();
    return;
  }
  // Another kind of file, or one that cannot be read: said, and nothing
  // written.
  const std::optional<std::string> octets = lireFichierTexte(chemin);
  if (!octets) {
    a.svc.dialogs.message(t[66] + chemin + "\r\n" + t[627], plat::Buttons::OK);
    abandonner();
    return;
  }
  // Item 0 is a heading, not a line of the text; the count below leaves it out.
  lst.items = {t[742]};
  for (std::string& l : lignesTexteVelo(*octets)) lst.items.push_back(std::move(l));
  b_.grille.setNbreLignesBlocNotes(static_cast<int32_t>(lst.items.size()) - 1);

  bool faute = false;
  arpeges_ = false;
  for (size_t i = 0; i < lst.items.size(); ++i) {
    // A copy, because marking the line changes the list item.
    const std::string item = lst.items[i];
    if (!item.empty() && item[0] == '\'') continue;
    std::string ligne = tl::withoutBlanks(item);
    const LigneVelo l = analyserLigneVelo(ligne);
    NmesureNdureePalmVelo(ligne);
    const std::string& valeur = b_.velocites.etat.ValeurBlocNotes;
    if (valeur == "-1") {
      // The heading is parsed like a line, but its failure is neither marked nor counted as a
      // fault.
      if (k.EtatImportVeloPalm() == 2) {
        marquer(static_cast<int>(i));
        faute = true;
      }
    } else if (l.issue == LigneVelo::Arpege) {
      arpeges_ = true;
    } else if (l.issue == LigneVelo::Valeur) {
      // False does not stop the import: the following lines are still applied.
      if (!appliquer(static_cast<int>(i), l, ligne)) faute = true;
    }
    if (i == 0) {
      k.setEtatImportVeloPalm(2);
      f.ctl("lblLabel", 0).caption = t[649];
      k.setBlocNotesListeActive(true);
    }
  }
  terminer(faute);
}

// A plain value goes to column 6 of the target row, an accent to column 4 of the chord's notes.
bool ImportVelo::appliquer(int index, const LigneVelo& l, const std::string& suffixe) {
  app::Context& a = b_.app;
  tl::Song& s = a.song;
  const int32_t cible = s.LigneCurseur;
  if (!l.accent) {
    s.table.set(cible, 6, l.valeur);
    s.ColonneCurseur = 6;
    if (l.rampe) rampe(6, cible, {});
    return true;
  }
  (void)suffixe;
  const bool ok = poserAccent(index, l);
  // The ramp runs even when the accent was marked. "10/2<" replays with "2Sante", "10/<" with
  // "Sante".
  if (l.rampe) rampe(4, s.LigneCurseur, l.piste > 0 ? std::to_string(l.piste) + "Sante" : "Sante");
  // poserAccent leaves the track number there for the ramp; without a ramp nothing else has
  // emptied it.
  b_.velocites.etat.LigneArpegeBlocNotes.clear();
  return ok;
}

bool ImportVelo::poserAccent(int index, const LigneVelo& l) {
  app::Context& a = b_.app;
  tl::Song& s = a.song;
  plat::Control& lst = a.form.ctl("lstBloc");
  const int32_t t = s.LigneCurseur;
  s.ColonneCurseur = 4;
  // The chord of row r: its notes up to the first timed row.
  auto finAccord = [&s](int32_t r) {
    while (r < s.NbreLignes && !ligneTemps(s, r)) ++r;
    return r;
  };
  // Writes the notes from row `de` to the end of its chord, only those of track N when one is
  // named, and tells whether at least one was written.
  auto ecrire = [&](int32_t de) {
    bool pose = false;
    for (int32_t r = de, fin = finAccord(de); r <= fin; ++r) {
      if (!ligneNote(s, r)) continue;
      if (l.piste > 0 && tl::ValInt(s.table.get(r, 1)) != l.piste) continue;
      s.table.set(r, 4, l.valeur);
      pose = true;
    }
    return pose;
  };
  if (l.piste == 0) {
    ecrire(t);
    return true;
  }
  b_.velocites.etat.LigneArpegeBlocNotes = std::to_string(l.piste);
  if (ecrire(t)) return true;

  // No note of that track in the chord: the nearest chord of the bar that
  // has one, said beside the line.
  std::string& item = lst.items[static_cast<size_t>(index)];
  // A line already this long gets no other chord, only the mark.
  if (item.size() >= 25) {
    marquer(index);
    return false;
  }
  auto deLaPiste = [&](int32_t r) { return ligneNote(s, r) && tl::ValInt(s.table.get(r, 1)) == l.piste; };
  const int32_t dernier = finAccord(t);
  int32_t haut = 0, bas = 0, tempsHaut = 0, tempsBas = 0;
  // Goes up to the bar line, counting the timed rows passed before a note of the track, the target
  // chord's own excepted.
  for (int32_t r = dernier; r >= 1 && !ligneBarre(s, r); --r) {
    if (deLaPiste(r)) {
      haut = r;
      break;
    }
    if (r != dernier && ligneTemps(s, r)) ++tempsHaut;
  }
  for (int32_t r = dernier + 1; r <= s.NbreLignes && !ligneBarre(s, r); ++r) {
    if (ligneTemps(s, r - 1) && r - 1 != dernier) ++tempsBas;
    if (deLaPiste(r)) {
      bas = r;
      break;
    }
  }
  // With a note found both ways, equal counts take the upper one: 1 and 1 go up, 2 above and 1
  // below go down.
  const int32_t choisi = haut > 0 && tempsBas >= tempsHaut ? haut : bas > 0 && tempsBas < tempsHaut ? bas : 0;
  if (choisi == 0) {
    marquer(index);
    return false;
  }
  // Back from the note found to the end of the previous chord or the bar line, then down to the
  // chord's first note, so that all its notes of the track are written.
  int32_t c = choisi - 1;
  while (c > 1 && !ligneTemps(s, c) && !ligneBarre(s, c)) --c;
  ++c;
  while (c <= s.NbreLignes && !ligneNote(s, c)) ++c;
  ecrire(c);
  // The duration number of that chord in its bar.
  int32_t barre = c, duree = 1;
  while (barre > 1 && !ligneBarre(s, barre)) --barre;
  // Each timed row between the bar line and the chord ends one duration: with two of them, the
  // chord is number 3.
  for (int32_t r = barre + 1; r < c; ++r) duree += ligneTemps(s, r);
  item = complete25(item) + a.texts[773] + std::to_string(c) + a.texts[774] + std::to_string(duree);
  // The accent is written, but in another chord than the text names, so the line still counts as a
  // fault and the list stays in sight.
  return false;
}

void ImportVelo::rampe(int colonne, int32_t ligne, const std::string& rejeu) {
  app::Context& a = b_.app;
  tl::Song& s = a.song;
  velocities::EtatVelocites& e = b_.velocites.etat;
  s.ColonneCurseur = colonne;
  // The ramp key is pressed from the row above the target; a target on row 1 stays on row 1.
  s.LigneCurseur = s.LigneCourante = std::max(1, ligne - 1);
  e.RejeuAccentsBlocNotes = rejeu;
  // The same key serves both suffixes, "<" and ">", since the parsed line keeps only that there is
  // a ramp.
  b_.velocites.touches.VervolgFg2KeyPressTempo("<", '<');
  e.RejeuAccentsBlocNotes.clear();
  e.LigneArpegeBlocNotes.clear();
}

void ImportVelo::marquer(int index) {
  std::string& item = b_.app.form.ctl("lstBloc").items[static_cast<size_t>(index)];
  // A line is marked once, however often it fails.
  if (item.size() >= 5 && item.compare(item.size() - 5, 5, "error") == 0) return;
  item = complete25(item) + "error";
}

// Run after all the values are written. The first pass only noted that there were arpeggios, so
// each line is parsed and the grid moved again.
bool ImportVelo::PlacerArpegesPalm() {
  app::Context& a = b_.app;
  velocities::EtatVelocites& e = b_.velocites.etat;
  plat::Control& lst = a.form.ctl("lstBloc");
  bool faute = false;
  e.LigneArpegeBlocNotes.clear();
  a.song.LigneCourante = 0;
  for (size_t i = 1; i < lst.items.size(); ++i) {
    const std::string item = lst.items[i];
    if (item.empty() || item[0] == '\'') continue;
    if (item.find('w') == std::string::npos && item.find('W') == std::string::npos) continue;
    std::string ligne = tl::withoutBlanks(item);
    NmesureNdureePalmVelo(ligne);
    if (!ligne.empty() && ligne[0] == 'w' && e.ValeurBlocNotes != "-1") {
      a.form.setFocus("Fg2", 0);
      e.LigneArpegeBlocNotes = ligne;
      // The key handler finds the arpeggio's text in LigneArpegeBlocNotes and answers through the
      // same field when the placing is given up; the remaining lines are then left unplaced and
      // unmarked.
      b_.touchesGrille.Fg2KeyUp(0, plat::vk::F3, 0);
      const bool abandon = e.LigneArpegeBlocNotes == "!$Abandon$!";
      e.LigneArpegeBlocNotes.clear();
      if (abandon) break;
    }
    // Read after the key, so a "-1" set while it runs marks the line too. Lines marked in the
    // first pass are left alone.
    if (e.ValeurBlocNotes == "-1" && item.find("error") == std::string::npos) {
      lst.items[i] = item + std::string(25, ' ') + "error";
      faute = true;
    }
  }
  arpeges_ = false;
  return faute;
}

void ImportVelo::terminer(bool faute) {
  app::Context& a = b_.app;
  const app::Texts& t = a.texts;
  tl::Song& s = a.song;
  // Set even when no line could be placed.
  s.Modifie = true;
  if (arpeges_ && PlacerArpegesPalm()) faute = true;
  a.svc.dialogs.message(t[645], plat::Buttons::OK);
  if (faute) a.svc.dialogs.message(t[646], plat::Buttons::OK);
  // The lines marked stay in sight beside the grid; a text that went in
  // whole puts its list away. Either way "O", which the list's first line
  // names, hides it or shows it again.
  a.form.ctl("lstBloc").visible = faute;
  b_.touchesGrille.setEtatListeBlocNotes(faute ? "Cacher" : "Voir");
  a.ModeBlocNotes = false;
  b_.touchesGrille.setBlocNotesListeActive(true);
  a.form.ctl("lblLabel", 0).visible = true;
  b_.ImportBlocNotesEnCours = false;
  s.ColonneCurseur = 6;
  b_.grille.Positionner(1);
  b_.fenetre.Situation(1);
}

// The way out before a line is applied: unlike terminer, it does not mark the song as modified.
void ImportVelo::abandonner() {
  app::Context& a = b_.app;
  a.ModeBlocNotes = false;
  a.form.ctl("lstBloc").visible = false;
  b_.ImportBlocNotesEnCours = false;
  b_.fenetre.Traduire();
}

void ImportVelo::mnuAideVeloPalmClick() {
  app::Context& a = b_.app;
  const app::Texts& t = a.texts;
  for (int n : {884, 885, 886}) a.svc.dialogs.message(t[n], plat::Buttons::OK, t[887]);
  // The fourth page shows in language 1 only, and only if it has a text.
  if (a.Langue == 1 && !t[888].empty()) a.svc.dialogs.message(t[888], plat::Buttons::OK, t[887]);
}

}  // namespace notepad
