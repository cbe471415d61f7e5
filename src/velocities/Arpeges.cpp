/*
 * Spreads a chord's notes into the time before it, a fixed gap apart, and undoes such a spread.
 * F3Arpege settles the gap and the chord's rows; placer then copies a stretch of rows into memory,
 * retimes and reorders them, writes them back and renumbers the note-offs. Placement leaves marks
 * in MarquesLigne on the start, moved and end rows, and SupprimerArpege relies on them to find the
 * extent and the form to undo. Time sits in column 5 as ticks to the next row, so a slice is a run
 * of rows closed by one with a positive duration.
 */
#include "velocities/Arpeges.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"
#include "velocities/ArpegesRampes.h"
#include "velocities/TouchesVelocites.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace vk = plat::vk;

namespace {

// The lead-in pause given to a row before the song's first note when the
// time an arpeggio needs lies before the song's start.
constexpr int64_t kAmorce = 4000;

bool contient(std::string_view m, std::string_view code) { return m.find(code) != std::string_view::npos; }

std::string_view fctDe(const tl::Song& s, int32_t r) { return tl::trim(s.table.get(r, 2)); }

bool estMelodie(std::string_view f) { return f == "FM" || f == "FM+"; }
bool estAccompagnement(std::string_view f) { return f == "FA" || f == "FA+"; }
// FM, FM+, FA, FA+ (FA- is counted by the callers that want it).
bool estNote(std::string_view f) { return estMelodie(f) || estAccompagnement(f); }
bool estNoteOuFin(std::string_view f) { return estNote(f) || f == "FA-"; }
// A note-off: its Fct is the row number of its note.
int32_t reference(std::string_view f) { return !f.empty() && f[0] >= '0' && f[0] <= '9' ? tl::ValInt(f) : 0; }

// Ticks from a row to the next one; a time signature's Durée is its denominator.
int64_t dureeDe(const tl::Song& s, int32_t r) {
  if (fctDe(s, r) == "FMes") return 0;
  // A negative Durée counts as zero, so the times summed from it never run backward.
  return std::max<int64_t>(0, tl::CLng(tl::Val(s.table.get(r, 5))));
}
// A row that carries time to the next slice.
bool estLigneDuree(const tl::Song& s, int32_t r) { return dureeDe(s, r) > 0; }

int32_t hauteur(const std::string& note) { return tl::ValInt(note); }

std::string& marqueDe(tl::Song& s, int32_t r) {
  // Even reading a mark can grow the vector, which invalidates references taken earlier. F3Arpege
  // and SupprimerArpege size it to NbreLignes + 2 first, so that row NbreLignes + 1 can be asked
  // for too.
  if (s.MarquesLigne.size() <= static_cast<size_t>(r)) s.MarquesLigne.resize(static_cast<size_t>(r) + 1);
  return s.MarquesLigne[static_cast<size_t>(r)];
}

// Removes the first occurrence of `code`; true when there was one.
bool oter(std::string& m, std::string_view code) {
  const size_t p = m.find(code);
  if (p == std::string::npos) return false;
  m.erase(p, code.size());
  return true;
}

}  // namespace

// --- Placement ------------------------------------------------------------------------

void Arpeges::F3Arpege(int shift) {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = v_.grille;
  grid::GridKeys& k = v_.touchesGrille;
  EtatVelocites& e = v_.etat;
  const std::string& bloc = e.LigneArpegeBlocNotes;
  const bool blocNotesPiste = !bloc.empty() && (bloc[0] == 'w' || bloc[0] == 'W');
  const bool uneLigne = g.Fg2(0).Row() == g.Fg2(0).RowSel();
  // A plain F3 needs several selected rows. The Notepad import is exempt because
  // selectionBlocNotes finds the chord by itself.
  if (shift == 0 && uneLigne && !blocNotesPiste) {
    a.svc.dialogs.message(a.texts[1063], plat::Buttons::OK, a.texts[1062]);
    return;
  }
  if (s.MarquesLigne.size() < static_cast<size_t>(s.NbreLignes) + 2)
    s.MarquesLigne.resize(static_cast<size_t>(s.NbreLignes) + 2);
  for (int32_t r = 1; r <= s.NbreLignes; ++r)
    if (tl::trim(s.table.get(r, 1)) == "0") s.table.set(r, 1, "1");
  s.LigneCourante = s.LigneCurseur;
  if (shift & vk::ShiftMask) {
    SupprimerArpege();
    finCommune(0);
    return;
  }

  // The gap between two notes of the arpeggio.
  std::string invite = a.texts[72];
  if (!bloc.empty())
    invite = a.texts[656] + std::to_string(s.LigneCourante) + a.texts[657] + std::to_string(e.NMesBlocNotes) +
             a.texts[658] + std::to_string(e.NDureeBlocNotes) + "\r\n" + a.texts[659];
  if (e.DureeCourteArpege == 0) e.DureeCourteArpege = 20;
  const std::string reponse = a.svc.dialogs.input(invite, a.texts[71], std::to_string(e.DureeCourteArpege));
  const std::string_view r = tl::trim(reponse);
  if (r == "a" || r == "A") {
    e.LigneArpegeBlocNotes = "!$Abandon$!";
    return;
  }
  if (reponse.empty()) return;
  // A gap below one tick would write negative or empty durations: as Cancel.
  const int32_t ecart = tl::ValInt(reponse);
  if (ecart < 1) return;
  e.DureeCourteArpege = ecart;
  if (bloc.empty()) a.svc.dialogs.message(a.texts[73], plat::Buttons::OK, a.texts[71]);

  e.ValeurBlocNotes.clear();
  if (dansArpegeExistant()) {
    // Whatever the answer, this call ends here: the old arpeggio is removed or kept, and a new one
    // takes another F3.
    if (a.svc.dialogs.message(a.texts[766], plat::Buttons::OKCancel, a.texts[778]) == plat::Answer::OK)
      SupprimerArpege();
    return;
  }

  Accord ac;
  // A slice ends on the row that carries its time, so the zone ends at the first such row from the
  // cursor down, or at the song's last row when there is none.
  ac.finZone = s.NbreLignes;
  for (int32_t l = std::max(1, s.LigneCourante); l <= s.NbreLignes; ++l)
    if (estLigneDuree(s, l)) {
      ac.finZone = l;
      break;
    }
  const int32_t fz = ac.finZone;
  bool avecSelection = !uneLigne;
  if (blocNotesPiste) {
    if (!selectionBlocNotes(ac)) return;
    avecSelection = true;
  } else if (avecSelection) {
    ac.premiere = std::min(g.AncreSelection(), g.BoutSelection());
    ac.derniere = std::max(g.AncreSelection(), g.BoutSelection());
  }
  k.choisirLignes(ac.premiere, ac.derniere);
  // One slice only.
  if (avecSelection) {
    int n = 0;
    // The count starts one row above the selection, where the preceding slice normally ends, and
    // leaves out the last row, which may carry the chord's own time. With rows 10 to 13 selected,
    // durations on rows 9 and 13 count as 1 and pass; durations on rows 9 and 11 count as 2 and
    // are refused.
    for (int32_t l = std::max(1, ac.premiere - 1); l <= ac.derniere - 1; ++l) n += estLigneDuree(s, l) ? 1 : 0;
    if (n > 1) {
      a.svc.dialogs.message(a.texts[764], plat::Buttons::OK, a.texts[765]);
      return;
    }
  }
  int32_t precedente = 0;  // the previous slice's last row
  for (int32_t l = fz - 1; l >= 1 && precedente == 0; --l)
    if (estLigneDuree(s, l)) precedente = l;
  // The kind: accompaniment when the chord holds an accompaniment note.
  {
    const int32_t de = avecSelection ? ac.premiere : std::max(precedente, 1);
    const int32_t a_ = avecSelection ? ac.derniere : fz;
    bool fa = false, fm = false;
    for (int32_t l = de; l <= a_; ++l) {
      fa = fa || estAccompagnement(fctDe(s, l));
      fm = fm || estMelodie(fctDe(s, l));
    }
    ac.melodie = !fa && fm;
  }
  // An accompaniment chord also spreads the melody notes found among its rows, while a melody
  // chord takes melody notes alone.
  auto duGenre = [&](std::string_view f) { return ac.melodie ? estMelodie(f) : estNote(f); };
  // The notes to spread, counted up from the chord's last row to its slice's start.
  {
    const int32_t depart = avecSelection ? ac.derniere : fz;
    for (int32_t l = depart; l >= 1; --l) {
      const bool dansAccord = !avecSelection || (l >= ac.premiere && l <= ac.derniere);
      // In a melody selection the last row is left out of the count, because placer does not mark
      // row `derniere` and that note keeps the chord's time.
      if (dansAccord && duGenre(fctDe(s, l)) && !(ac.melodie && avecSelection && l == depart)) ++ac.j;
      if (l - 1 < 1 || estLigneDuree(s, l - 1)) break;
    }
  }
  if (ac.j == 0) {
    // "-1" is left as the result when there is nothing to spread; selectionBlocNotes leaves the
    // same value when it finds fewer than two notes.
    e.ValeurBlocNotes = "-1";
    RestaurerArpege();
    s.LigneCurseur = g.AncreSelection();
    g.Positionner(int32_t(g.AncreSelection()));
    return;
  }
  // This looks through the slice from its start and not just the selection: placer measures the
  // free time up to this row, so it must be the first note of the kind.
  for (int32_t l = precedente + 1; l <= fz && ac.premiereNote == 0; ++l) {
    const std::string_view f = fctDe(s, l);
    if (ac.melodie ? estMelodie(f) : estAccompagnement(f)) ac.premiereNote = l;
  }
  if (ac.premiereNote == 0) ac.premiereNote = fz;
  if (!g.SelectionActive() && !blocNotesPiste) {
    ac.premiere = ac.premiereNote;
    if (ac.derniere == 0) ac.derniere = fz;
    k.choisirLignes(ac.premiere, ac.derniere);
  }
  if (!avecSelection && ac.premiere == 0) {
    ac.premiere = ac.premiereNote;
    ac.derniere = fz;
  }
  for (int32_t l = ac.premiere; l <= ac.derniere && l >= 1; ++l) {
    if (!estNote(fctDe(s, l))) continue;
    const int32_t p = tl::ValInt(s.table.get(l, 1));
    // Each track is kept once. placer uses the list to find the last earlier note on these tracks,
    // which the arpeggio may not start before.
    if (p > 0 && std::find(ac.pistes.begin(), ac.pistes.end(), p) == ac.pistes.end() && ac.pistes.size() < 150)
      ac.pistes.push_back(p);
  }
  placer(ac);
}

// Whether the cursor stands inside an arpeggio: its marks from the cursor row on.
bool Arpeges::dansArpegeExistant() {
  tl::Song& s = v_.app.song;
  for (int32_t r = std::max(1, s.LigneCourante), i = 0; i < 20 && r < s.NbreLignes; ++r, ++i) {
    const std::string& m = marqueDe(s, r);
    for (const char* code : {"f", "k", "pg", "so", "ha", "uh"})
      if (contient(m, code)) return true;
    // The codes tested above belong to the inside or end of an arpeggio, so meeting one means the
    // cursor is within it. A start mark counts on the cursor's own row alone: further down it
    // opens another arpeggio that the cursor has not reached.
    if (contient(m, "u") || contient(m, "@")) return r == s.LigneCourante;
  }
  return false;
}

// The Notepad import names the arpeggio's track ("w" and the track): its
// first and last note rows in the cursor's slice are the chord.
bool Arpeges::selectionBlocNotes(Accord& ac) {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  EtatVelocites& e = v_.etat;
  const int32_t piste = tl::ValInt(std::string_view(e.LigneArpegeBlocNotes).substr(1));
  // Clamped to the zone, then moved up to the slice's first row, so that notes above the cursor
  // are seen as well.
  int32_t debut = std::min(std::max(1, s.LigneCourante), ac.finZone);
  while (debut > 1 && !estLigneDuree(s, debut - 1)) --debut;
  int32_t premiere = 0, derniere = 0;
  for (int32_t r = debut; r <= ac.finZone; ++r) {
    const std::string_view f = fctDe(s, r);
    // "w3" keeps the notes of track 3. With no positive number after the letter, the accompaniment
    // notes of the slice are taken whatever their track.
    const bool retenue = piste > 0 ? estNote(f) && tl::ValInt(s.table.get(r, 1)) == piste : estAccompagnement(f);
    if (!retenue) continue;
    if (premiere == 0) premiere = r;
    derniere = r;
  }
  // A single note has nothing to be spread against, so it is refused like an empty chord.
  if (premiere == 0 || premiere == derniere) {
    e.ValeurBlocNotes = "-1";
    RestaurerArpege();
    return false;
  }
  ac.premiere = premiere;
  ac.derniere = derniere;
  g.selectionner(premiere, derniere);
  g.setSelectionActive(false);
  return true;
}

// An arpeggio in the song's first slice: its notes follow each other after
// the first one, and the song grows by the gaps.
void Arpeges::premiereTranche(int32_t finZone) {
  tl::Song& s = v_.app.song;
  const std::string ecart = std::to_string(v_.etat.DureeCourteArpege);
  bool premiere = true;
  // With three note rows before finZone and a gap of 20, the zone row starts 60 ticks later than
  // the first note. The exact marks pg1, pg2 and pg3 matter: supprimerDebutDeChanson walks up to
  // pg1 and down to pg3, and tells this form from the others by them.
  for (int32_t r = 1; r < finZone; ++r) {
    if (!estNoteOuFin(fctDe(s, r))) continue;
    s.table.set(r, 5, ecart);
    marqueDe(s, r) = premiere ? "pg1" : "pg2";
    premiere = false;
  }
  marqueDe(s, finZone) = "pg3";
  s.Modifie = true;
  s.LigneCourante = finZone;
  finCommune(0);
}

void Arpeges::placer(Accord& ac) {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  EtatVelocites& e = v_.etat;
  const int32_t fz = ac.finZone;
  int64_t ecart = e.DureeCourteArpege;
  const int64_t besoin = ac.j * ecart;

  // Where the time comes from.
  int32_t R = 0;
  for (int32_t r = fz - 1; r >= 2 && R == 0; --r)
    if (estLigneDuree(s, r)) R = r;
  // No row from 2 to the one above the zone's end carries time, so there is nothing to borrow and
  // the song has to be lengthened instead.
  if (R == 0) {
    premiereTranche(fz);
    return;
  }
  int32_t P = 0;  // the chord's tracks' last note before it
  for (int32_t r = R; r >= 2 && P == 0; --r)
    if (estNoteOuFin(fctDe(s, r)) &&
        std::find(ac.pistes.begin(), ac.pistes.end(), tl::ValInt(s.table.get(r, 1))) != ac.pistes.end())
      P = r;
  int32_t arret = 0;
  int64_t somme = 0;
  // Durations are added going up until they cover the need. For 3 notes 20 ticks apart the need is
  // 60: rows lasting 50 and then 30 give 50, then 80, and the stretch starts at the second.
  // Without an earlier note on the chord's tracks the sum must exceed the need, not just equal it.
  for (int32_t r = fz - 1; r >= 2 && arret == 0; --r) {
    if (!estLigneDuree(s, r)) continue;
    somme += dureeDe(s, r);
    if (P ? somme >= besoin : somme > besoin) arret = r;
  }
  int32_t dz = 0, amorce = 0;
  std::string dureeAvantAmorce;
  if (arret) {
    // Starting no higher than P keeps the moved notes from passing the previous note or note-off
    // of their own tracks.
    dz = std::max(arret, P);
  } else {
    // Not enough time since the song's start: a lead-in pause before its first note.
    int32_t premiereNote = fz;
    for (int32_t r = 1; r < fz; ++r)
      if (estNoteOuFin(fctDe(s, r))) {
        premiereNote = r;
        break;
      }
    // Time signatures are stepped over because their column 5 is a denominator and cannot hold a
    // pause.
    int32_t candidat = premiereNote - 1;
    while (candidat >= 1 && fctDe(s, candidat) == "FMes") --candidat;
    if (candidat >= 1) {
      amorce = candidat;
      dureeAvantAmorce = s.table.get(amorce, 5);
      // The pause is working room for the spread. The old value is kept so that a refusal below
      // can put it back; after a placement finCommune sets the row to 0 and marks it "x".
      s.table.set(amorce, 5, std::to_string(kAmorce));
      dz = std::max(candidat, P);
    } else {
      // The song starts on a note: only the time there is, through the question below.
      dz = std::max(P, 1);
    }
  }
  auto reprendreAmorce = [&] {
    if (amorce) s.table.set(amorce, 5, dureeAvantAmorce);
  };

  // Room before the chord.
  int64_t place = 0;
  for (int32_t r = dz; r < ac.premiereNote; ++r) place += dureeDe(s, r);
  if (place < besoin) {
    // The question offers the widest whole gap that fits: 50 ticks for 3 notes gives 16, which
    // uses 48. A result of 0 ends the placement even on Yes, since the notes would not be spread
    // at all. An accepted gap also becomes the default for the next prompt.
    const int64_t q = place / ac.j;
    const std::string texte = a.texts[767] + std::to_string(q) + "\r\n\r\n" + a.texts[768];
    if (a.svc.dialogs.message(texte, plat::Buttons::YesNo, a.texts[765]) != plat::Answer::Yes || q < 1) {
      reprendreAmorce();
      return;
    }
    ecart = q;
    e.DureeCourteArpege = static_cast<int32_t>(q);
  }

  // The rewrite.
  s.Modifie = true;
  // From here the song is changed, so each refusal has to come earlier. marquerRampes runs while
  // the rows still have their old places, and reconstruireRampes runs once the last row has moved.
  marquerRampes(s, dz, fz);
  int64_t T = 0;
  std::vector<Rangee> rangees = lireZone(dz, fz, T);
  std::vector<std::string> anciennes;  // the marks of the row positions
  // Copied before the rows are moved out. These marks belong to row positions, not to the notes
  // that stood there, and are joined again to the new ones after the rewrite.
  for (const Rangee& rg : rangees) anciennes.push_back(rg.marque);
  const std::string code = ac.melodie ? "so" : "pg";
  std::vector<Rangee> l1, l2;
  for (Rangee& rg : rangees) {
    const bool dansAccord = rg.origine >= ac.premiere && rg.origine <= ac.derniere;
    // The chord's last row stays unmarked and so keeps its time: it is the point the arpeggio runs
    // up to. Marked rows are the ones given the gap below, and the ones a removal recognises
    // later.
    rg.marque = dansAccord && estNote(tl::trim(rg.c[2])) && rg.origine < ac.derniere ? code : "";
    (dansAccord ? l1 : l2).push_back(std::move(rg));
  }
  // The arpeggio notes before the chord, `ecart` apart; the other rows keep their time.
  int64_t S = 0;
  for (const Rangee& rg : l1) S += rg.marque.empty() ? 0 : ecart;
  if (!l1.empty()) {
    // With the chord at tick 480, three marked notes and a gap of 20, S is 60: the notes land on
    // 420, 440 and 460, and the first unmarked row after them is back on 480. The floor at 0 keeps
    // the start within the stretch.
    int64_t t = std::max<int64_t>(0, l1.front().temps - S);
    for (size_t i = 0; i < l1.size(); ++i) {
      // Reads the next row's old time, which is still intact because the loop overwrites just the
      // current row. An unmarked row thus keeps its distance to the next one.
      const int64_t suivant = i + 1 < l1.size() ? l1[i + 1].temps : T;
      const int64_t duree = l1[i].marque.empty() ? suivant - l1[i].temps : ecart;
      l1[i].temps = t;
      t += duree;
    }
  }
  std::vector<Rangee> fusion;
  fusion.reserve(l1.size() + l2.size());
  // Both lists are in rising time, as the merge requires. On equal times the chord's rows come
  // first, until ordonnerTranches sorts each slice.
  std::merge(std::make_move_iterator(l1.begin()), std::make_move_iterator(l1.end()),
             std::make_move_iterator(l2.begin()), std::make_move_iterator(l2.end()), std::back_inserter(fusion),
             [](const Rangee& x, const Rangee& y) { return x.temps < y.temps; });
  ordonnerTranches(fusion, false);
  // A note-off that a moved note of the same pitch now precedes comes before that note.
  for (size_t i = 0; i < fusion.size(); ++i) {
    // The note-offs still name old row numbers here, so they are matched with `origine`. This has
    // to happen before renumeroter.
    const int32_t n = reference(tl::trim(fusion[i].c[2]));
    if (n <= 0) continue;
    std::string fctNote, noteNote;
    size_t depuis = 0;
    auto note = std::find_if(fusion.begin(), fusion.begin() + static_cast<long>(i),
                             [n](const Rangee& x) { return x.origine == n; });
    if (note != fusion.begin() + static_cast<long>(i)) {
      fctNote = tl::trim(note->c[2]);
      noteNote = tl::trim(note->c[3]);
      depuis = static_cast<size_t>(note - fusion.begin()) + 1;
    } else if (n <= dz) {
      fctNote = fctDe(s, n);
      noteNote = tl::trim(s.table.get(n, 3));
    } else {
      continue;
    }
    if (!estNoteOuFin(fctNote)) continue;
    // Looks between the note and its note-off for another note of the same family and pitch. If
    // there is one, the note-off moves in front of it and takes its time, so the first note ends
    // before the second begins. Rows after i keep their index, so the outer loop skips none.
    for (size_t p = depuis; p < i; ++p) {
      if (fusion[p].origine == n || tl::trim(fusion[p].c[2]).substr(0, 2) != fctNote.substr(0, 2) ||
          tl::trim(fusion[p].c[3]) != noteNote)
        continue;
      Rangee noteOff = std::move(fusion[i]);
      noteOff.temps = fusion[p].temps;
      fusion.erase(fusion.begin() + static_cast<long>(i));
      fusion.insert(fusion.begin() + static_cast<long>(p), std::move(noteOff));
      break;
    }
  }
  ecrireZone(dz, fz, fusion, T);
  // The new mark follows the row that moved; the old one stays at its position in the table.
  for (size_t i = 0; i < fusion.size(); ++i)
    marqueDe(s, dz + 1 + static_cast<int32_t>(i)) = fusion[i].marque + anciennes[i];
  renumeroter(dz, fusion);

  // A bar line ending the chord passes its time to the row above.
  int32_t finZone = fz;
  auto barreAvecDuree = [&] { return tl::startsWithTrimmed(s.table.get(finZone, 2), "F1E"); };
  if (barreAvecDuree() && dureeDe(s, finZone) > 0) {
    for (int32_t r = finZone - 1; r >= 1; --r) {
      if (tl::startsWithTrimmed(s.table.get(r, 2), "F1E")) continue;
      s.table.set(r, 5, std::to_string(dureeDe(s, r) + dureeDe(s, finZone)));
      break;
    }
    s.table.set(finZone, 5, "0");
  }
  // finZone is passed by reference and drops by one for each row deleted at or above it, so the
  // steps below still point at the chord's end.
  supprimerDoublons(dz, finZone);
  // A held note's end stays on its own row.
  for (int32_t r = dz + 1; r <= finZone - 2; ++r) {
    if (fctDe(s, r) != "FA+" || fctDe(s, r + 1) != "FA-" ||
        tl::trim(s.table.get(r, 3)) != tl::trim(s.table.get(r + 1, 3)))
      continue;
    s.table.set(r + 1, 5, s.table.get(r, 5));
    s.table.set(r, 5, "0");
  }

  reconstruireRampes(s, dz, finZone);
  const std::string debutCode = ac.melodie ? "@" : "u", finCode = ac.melodie ? "k" : "f";
  // Appended, not assigned, because the row may already carry the mark of a neighbouring arpeggio.
  // Removal takes out a single code for the same reason.
  marqueDe(s, dz) += debutCode;
  marqueDe(s, finZone) += finCode;
  s.LigneCourante = finZone;
  // The bar line has just given its time away, while SupprimerArpege looks for marks on rows with
  // a duration. The end mark therefore moves up to the nearest row that has one.
  if (barreAvecDuree() && contient(marqueDe(s, finZone), finCode)) {
    for (int32_t r = finZone - 1; r >= 1; --r)
      if (tl::Val(s.table.get(r, 5)) > 0) {
        marqueDe(s, r) = finCode;
        break;
      }
    marqueDe(s, finZone) = "0";
  }
  finCommune(amorce);
}

// Two accompaniment notes of the same pitch in one slice: the one that ends
// later goes with its note-off, through the grid's row deletion.
void Arpeges::supprimerDoublons(int32_t dz, int32_t& fz) {
  tl::Song& s = v_.app.song;
  grid::GridKeys& k = v_.touchesGrille;
  auto noteOffDe = [&](int32_t n) {
    for (int32_t r = n + 1; r <= s.NbreLignes; ++r)
      if (reference(fctDe(s, r)) == n) return r;
    return int32_t(0);
  };
  // One row deleted; its time passes to the row above. False when nothing was deleted.
  auto supprimer = [&](int32_t r) {
    const std::string dureeDessus = s.table.get(r - 1, 5), marque = marqueDe(s, r);
    // The time goes up before the deletion so that the rows below keep their place in the song.
    if (dureeDe(s, r) > 0 && r > 1) s.table.set(r - 1, 5, std::to_string(dureeDe(s, r - 1) + dureeDe(s, r)));
    // The row goes: its mark must not start an arpeggio removal.
    marqueDe(s, r).clear();
    const int32_t avant = s.NbreLignes;
    auto reprendre = [&] {
      s.table.set(r - 1, 5, dureeDessus);
      marqueDe(s, r) = marque;
    };
    v_.grille.selectionnerLigne(r);
    s.LigneCurseur = r;
    v_.grille.Positionner(int32_t(r));
    v_.grille.selectionnerLigne(r);
    k.setArpegeModifie(true);
    k.SuiteFg2KeyUp(vk::F5, 0);
    k.setArpegeModifie(false);
    // The row count is the test of success: unless exactly one row went, the duration and the mark
    // are restored and the caller stops.
    if (s.NbreLignes != avant - 1) {
      reprendre();
      return false;
    }
    if (r <= fz) --fz;
    return true;
  };
  int32_t debut = dz + 1;
  while (debut < fz) {
    int32_t fin = debut;
    while (fin < fz - 1 && !estLigneDuree(s, fin)) ++fin;
    bool recommencer = false;
    for (int32_t x = debut; x <= fin && !recommencer; ++x) {
      if (!estAccompagnement(fctDe(s, x))) continue;
      const int32_t h = hauteur(s.table.get(x, 3));
      if (h < 1 || h > 127) continue;
      for (int32_t y = x + 1; y <= fin; ++y) {
        if (!estAccompagnement(fctDe(s, y)) || hauteur(s.table.get(y, 3)) != h) continue;
        const int32_t offX = noteOffDe(x), offY = noteOffDe(y);
        // With notes on rows 12 and 13 that end on rows 20 and 17, the first lasts longer and is
        // the one removed. When a note-off is missing, or the first does not end later, the second
        // note goes.
        const bool premiere = offX && offY && offX != offY && offX > offY;
        const int32_t note = premiere ? x : y, off = premiere ? offX : offY;
        // The note-off goes first: it lies below its note, so deleting it does not shift the
        // note's row number.
        if (off && !supprimer(off)) return;
        if (!supprimer(note)) return;
        // Deleting has shifted the row numbers, so the same slice is scanned again from its start
        // until no pair is left.
        recommencer = true;
        break;
      }
    }
    if (!recommencer) debut = fin + 1;
  }
}

// The end of a placement or of Shift+F3.
void Arpeges::finCommune(int32_t ligneAmorce) {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  if (ligneAmorce > 0) {
    // What the spread did not use of the lead-in pause is dropped here. The "x" lets
    // supprimerFormeCourante find the row and set it to 0 again, after the removal has handed time
    // back to it.
    s.table.set(ligneAmorce, 5, "0");
    marqueDe(s, ligneAmorce) += "x";
  }
  g.selectionnerLigne(g.BoutSelection());
  g.Positionner(int32_t(s.LigneCourante));
  g.retenirLigne(s.LigneCurseur);
  g.setPeintureGrilleEnCours(false);
  g.setSelectionActive(false);
  g.setEtatMaj(0);
}

// --- The stretch in memory ------------------------------------------------------------

std::vector<Arpeges::Rangee> Arpeges::lireZone(int32_t debut, int32_t fin, int64_t& tempsFin) {
  tl::Song& s = v_.app.song;
  std::vector<Rangee> rangees;
  // Times count from the start of row `debut`, which is 0 and is not itself in the list. With
  // durations 30, 0 and 20 on rows 10 to 12 and `fin` 13, rows 11 and 12 both get 30 and tempsFin
  // is 50.
  int64_t t = dureeDe(s, debut);
  for (int32_t r = debut + 1; r < fin; ++r) {
    Rangee rg;
    for (int c = 1; c <= 7; ++c) rg.c[static_cast<size_t>(c)] = s.table.get(r, c);
    rg.marque = marqueDe(s, r);
    rg.origine = r;
    rg.temps = t;
    t += dureeDe(s, r);
    rangees.push_back(std::move(rg));
  }
  tempsFin = t;
  return rangees;
}

// Rows debut+1 onward from `rangees`, each row's Durée the ticks to the next
// one (the last to `tempsFin`). A time signature keeps its denominator: the
// time it would carry goes to the row above.
void Arpeges::ecrireZone(int32_t debut, int32_t fin, std::vector<Rangee>& rangees, int64_t tempsFin) {
  (void)fin;
  tl::Song& s = v_.app.song;
  const size_t n = rangees.size();
  std::vector<int64_t> durees(n + 1, 0);  // 0: debut; i + 1: rangees[i]
  // The rows must come in rising time and be as many as were read. The durations then add up to
  // tempsFin, so row `fin` starts when it did before.
  durees[0] = n ? rangees[0].temps : tempsFin;
  for (size_t i = 0; i < n; ++i) durees[i + 1] = (i + 1 < n ? rangees[i + 1].temps : tempsFin) - rangees[i].temps;
  // Going from the bottom up lets time pass through several time signatures in a row until it
  // reaches a row that can hold it.
  for (size_t i = n; i >= 1; --i) {
    if (tl::trim(rangees[i - 1].c[2]) != "FMes" || durees[i] == 0) continue;
    durees[i - 1] += durees[i];
    durees[i] = 0;
  }
  if (fctDe(s, debut) != "FMes") s.table.set(debut, 5, std::to_string(durees[0]));
  for (size_t i = 0; i < n; ++i) {
    const int32_t r = debut + 1 + static_cast<int32_t>(i);
    const Rangee& rg = rangees[i];
    for (int c : {1, 2, 3, 4, 6, 7}) s.table.set(r, c, rg.c[static_cast<size_t>(c)]);
    s.table.set(r, 5, tl::trim(rg.c[2]) == "FMes" ? rg.c[5] : std::to_string(durees[i + 1]));
  }
}

void Arpeges::renumeroter(int32_t debut, const std::vector<Rangee>& rangees) {
  tl::Song& s = v_.app.song;
  const int32_t n = static_cast<int32_t>(rangees.size());
  std::vector<int32_t> nouvelle(static_cast<size_t>(n), 0);  // by origin - debut - 1
  for (int32_t i = 0; i < n; ++i) {
    const int32_t o = rangees[static_cast<size_t>(i)].origine - debut - 1;
    if (o >= 0 && o < n) nouvelle[static_cast<size_t>(o)] = debut + 1 + i;
  }
  // Note-offs can lie far below the rewritten rows, so the scan runs to the song's end. If debut
  // is 10 and old rows 11 and 12 have changed places, a Fct of 12 becomes 11. Each reference is
  // looked up once in a table of old rows, so no number is converted twice.
  for (int32_t r = debut + 1; r <= s.NbreLignes; ++r) {
    const int32_t ref = reference(fctDe(s, r));
    const int32_t o = ref - debut - 1;
    if (ref > 0 && o >= 0 && o < n && nouvelle[static_cast<size_t>(o)] != ref)
      s.table.set(r, 2, std::to_string(nouvelle[static_cast<size_t>(o)]));
  }
}

void Arpeges::ordonnerTranches(std::vector<Rangee>& rangees, bool ordreComplet) {
  auto note = [](const Rangee& x) { return estNoteOuFin(tl::trim(x.c[2])); };
  // In the full order bar lines come first, then rows that are not notes, note-offs among them,
  // then accompaniment, then melody; pitch decides within a rank.
  auto rang = [&](const Rangee& x) {
    const std::string_view f = tl::trim(x.c[2]);
    if (tl::startsWithTrimmed(f, "F1E")) return 0;
    if (!estNoteOuFin(f)) return 1;
    return estMelodie(f) ? 3 : 2;
  };
  auto parHauteur = [](const Rangee& x, const Rangee& y) { return hauteur(x.c[3]) < hauteur(y.c[3]); };
  for (size_t d = 0; d < rangees.size();) {
    size_t f = d;
    while (f < rangees.size() && rangees[f].temps == rangees[d].temps) ++f;
    const auto de = rangees.begin() + static_cast<long>(d), a = rangees.begin() + static_cast<long>(f);
    if (ordreComplet) {
      std::stable_sort(de, a, [&](const Rangee& x, const Rangee& y) {
        return rang(x) != rang(y) ? rang(x) < rang(y) : parHauteur(x, y);
      });
    } else {
      // With a note-off in the slice the rows that are not notes come first;
      // the notes then rise in pitch in their places.
      if (std::any_of(de, a, [](const Rangee& x) { return reference(tl::trim(x.c[2])) > 0; }))
        std::stable_partition(de, a, [&](const Rangee& x) { return !note(x); });
      std::vector<Rangee> notes;
      std::vector<size_t> places;
      for (size_t i = d; i < f; ++i)
        if (note(rangees[i])) {
          places.push_back(i);
          notes.push_back(std::move(rangees[i]));
        }
      std::stable_sort(notes.begin(), notes.end(), parHauteur);
      // The sorted notes go back into the positions that notes held, and the rows between them do
      // not move.
      for (size_t i = 0; i < places.size(); ++i) rangees[places[i]] = std::move(notes[i]);
    }
    d = f;
  }
}

// --- Removal ----------------------------------------------------------------------------

void Arpeges::SupprimerArpege() {
  tl::Song& s = v_.app.song;
  s.ColonneCurseur = 5;
  if (s.MarquesLigne.size() < static_cast<size_t>(s.NbreLignes) + 2)
    s.MarquesLigne.resize(static_cast<size_t>(s.NbreLignes) + 2);
  // The marks are looked up from the first row with a duration at or below the cursor. With none,
  // E is the row past the song, for which the vector was sized above.
  int32_t E = s.NbreLignes + 1;
  for (int32_t r = std::max(1, s.LigneCourante); r <= s.NbreLignes; ++r)
    if (tl::Val(s.table.get(r, 5)) > 0) {
      E = r;
      break;
    }
  const std::string m = marqueDe(s, E);
  if (contient(m, "ha")) {
    refuserAncienne();
    return;
  }
  int32_t examinee = 0;
  if (contient(m, "pg") || contient(m, "so")) {
    examinee = E;
  } else if (contient(m, "f") || contient(m, "k")) {
    // From the end of an arpeggio, the search goes up to a moved note or a start mark, which shows
    // the form to undo.
    for (int32_t r = E - 1; r >= 1 && examinee == 0; --r) {
      const std::string& mr = marqueDe(s, r);
      if (contient(mr, "ha")) {
        refuserAncienne();
        return;
      }
      if (contient(mr, "pg") || contient(mr, "u") || contient(mr, "@")) examinee = r;
    }
  } else if (!contient(m, "u") && !contient(m, "@")) {
    return;
  } else {
    // On the start row the cursor moves one down, so that the later searches find the end of the
    // arpeggio opening here and not one closing on this same row.
    s.LigneCourante = E + 1;
    for (int32_t r = E + 1; r <= s.NbreLignes && examinee == 0; ++r) {
      const std::string& mr = marqueDe(s, r);
      if (contient(mr, "ha")) {
        refuserAncienne();
        return;
      }
      if (contient(mr, "pg") || contient(mr, "so")) examinee = r;
      else if (contient(mr, "f") || contient(mr, "k")) break;
    }
  }
  if (examinee == 0) {
    supprimerFormeAncienne();
    return;
  }
  const std::string& me = marqueDe(s, examinee);
  // Whole marks are compared, since an ordinary arpeggio also uses "pg" but without the digit.
  // This form borrowed no time and must be shortened, not given its ticks back.
  if (me == "pg1" || me == "pg2" || me == "pg3") {
    supprimerDebutDeChanson(examinee);
    return;
  }
  supprimerFormeCourante();
}

void Arpeges::refuserAncienne() {
  app::Context& a = v_.app;
  a.svc.dialogs.message(a.texts[878], plat::Buttons::OK, "");
}

// The arpeggio spread at the song's start: its gaps go, the song shortens by them.
void Arpeges::supprimerDebutDeChanson(int32_t ligne) {
  tl::Song& s = v_.app.song;
  int32_t debut = ligne;
  while (debut > 1 && marqueDe(s, debut) != "pg1") --debut;
  int32_t r = debut;
  for (; r <= s.NbreLignes; ++r) {
    std::string& m = marqueDe(s, r);
    if (m == "pg3") {
      m.clear();
      break;
    }
    if (!contient(m, "pg")) continue;
    s.table.set(r, 5, "0");
    m.clear();
  }
  s.Modifie = true;
  // Without a pg3 mark the loop ends one row past the song, hence the limit.
  s.LigneCourante = std::min(r, s.NbreLignes);
  v_.grille.Positionner(int32_t(s.LigneCourante));
}

void Arpeges::supprimerFormeCourante() {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  int32_t fz = s.NbreLignes;
  // The extent is the nearest end mark from the current row down, then the nearest start mark
  // above it. If a mark is missing, the song's last or first row stands in.
  for (int32_t r = std::max(1, s.LigneCourante); r <= s.NbreLignes; ++r)
    if (contient(marqueDe(s, r), "f") || contient(marqueDe(s, r), "k")) {
      fz = r;
      break;
    }
  int32_t dz = 1;
  for (int32_t r = fz - 1; r >= 1; --r)
    if (contient(marqueDe(s, r), "u") || contient(marqueDe(s, r), "@")) {
      dz = r;
      break;
    }
  marquerRampes(s, dz, fz);
  s.Modifie = true;
  int64_t T = 0;
  std::vector<Rangee> rangees = lireZone(dz, fz, T);
  // Each track's rows; the tracks that hold an arpeggio note go back to the chord's time.
  std::vector<int32_t> arpegees;
  int64_t L = 0;
  for (Rangee& rg : rangees) {
    rg.rang = tl::ValInt(rg.c[1]);
    const bool mesure = tl::trim(rg.c[2]) == "FMes";
    // The largest end time is where the last copied row stops, which is the moment the chord
    // sounds.
    L = std::max(L, rg.temps + (mesure ? 0 : std::max<int64_t>(0, tl::CLng(tl::Val(rg.c[5])))));
    if ((contient(rg.marque, "pg") || contient(rg.marque, "so")) &&
        std::find(arpegees.begin(), arpegees.end(), rg.rang) == arpegees.end())
      arpegees.push_back(rg.rang);
  }
  if (rangees.empty()) L = T;
  for (Rangee& rg : rangees)
    if (std::find(arpegees.begin(), arpegees.end(), rg.rang) != arpegees.end()) rg.temps = L;
  std::stable_sort(rangees.begin(), rangees.end(), [](const Rangee& x, const Rangee& y) {
    return x.temps != y.temps ? x.temps < y.temps : x.rang < y.rang;
  });
  // Needs the time sort above, which brings rows of equal time together.
  ordonnerTranches(rangees, true);
  ecrireZone(dz, fz, rangees, std::max(T, L));
  renumeroter(dz, rangees);

  for (int32_t r = dz + 1; r < fz; ++r) marqueDe(s, r).clear();
  std::string& md = marqueDe(s, dz);
  // Takes out one code, since the start row may also close the arpeggio before it and the end row
  // may open the next.
  if (!oter(md, "u")) oter(md, "@");
  std::string& mf = marqueDe(s, fz);
  if (!oter(mf, "f")) oter(mf, "k");
  for (int32_t r : {dz, fz})
    if (contient(marqueDe(s, r), "pg")) marqueDe(s, r).clear();
  reconstruireRampes(s, dz, fz);
  for (int32_t r = dz; r <= fz; ++r)
    if (tl::trim(s.table.get(r, 5)).empty()) s.table.set(r, 5, "0");
  // Clears the lead-in row a placement may have left, looked for among the first 500 rows. It
  // comes after ecrireZone, which may have given that row a duration again.
  for (int32_t r = 1; r <= std::min(500, s.NbreLignes); ++r)
    if (contient(marqueDe(s, r), "x")) {
      s.table.set(r, 5, "0");
      marqueDe(s, r).clear();
      break;
    }
  v_.marques.AfficherArpege();
  g.Positionner(int32_t(s.LigneCourante));
  g.setPeintureGrilleEnCours(false);
  g.setSelectionActive(false);
  g.setEtatMaj(0);
}

// Arpeggios written by earlier versions: the "t" and "b" forms are undone;
// the forms kept with a saved copy of their rows ("h", "g") are refused.
void Arpeges::supprimerFormeAncienne() {
  tl::Song& s = v_.app.song;
  int32_t fin = 0;
  for (int32_t r = std::max(1, s.LigneCourante); r <= s.NbreLignes && fin == 0; ++r)
    if (contient(marqueDe(s, r), "ft") || contient(marqueDe(s, r), "fh")) fin = r;
  if (fin == 0) return;
  int32_t debut = 0;
  for (int32_t r = fin - 1; r >= 1 && debut == 0; --r)
    if (contient(marqueDe(s, r), "uh")) debut = r;
  // The cursor must lie between the two marks; otherwise they belong to another arpeggio and
  // nothing is touched.
  if (debut < 2 || s.LigneCourante < debut || s.LigneCourante > fin) return;
  if (contient(marqueDe(s, debut), "t")) {
    int32_t dt = 0;
    for (int32_t r = fin - 1; r >= 1 && dt == 0; --r)
      if (marqueDe(s, r) == "dt") dt = r;
    if (dt == 0) return;
    oter(marqueDe(s, fin), "ft");
    // This form had added time of its own, so its durations are set to 0 and the song gets
    // shorter.
    for (int32_t r = fin - 1; r >= dt; --r) {
      s.table.set(r, 5, "0");
      marqueDe(s, r).clear();
    }
    s.Modifie = true;
    return;
  }
  const std::string& avant = marqueDe(s, debut - 1);
  if (contient(avant, "h") || contient(avant, "g")) {
    refuserAncienne();
    return;
  }
  if (!contient(avant, "b")) return;
  int32_t db = 0;
  for (int32_t r = debut - 1; r >= 1 && db == 0; --r)
    if (marqueDe(s, r) == "db") db = r;
  int32_t fb = 0;
  for (int32_t r = db + 1; db > 0 && r <= s.NbreLignes && fb == 0; ++r)
    if (marqueDe(s, r) == "fb") fb = r;
  if (fb == 0) return;
  // Here the time is gathered, not dropped: three rows of 20 before an "fb" row of 40 leave 100 on
  // that row, and what follows stays in place. Time signatures count as 0 and keep their
  // denominator.
  int64_t somme = dureeDe(s, fb);
  for (int32_t r = db + 1; r < fb; ++r) {
    somme += dureeDe(s, r);
    if (dureeDe(s, r) > 0) s.table.set(r, 5, "0");
    marqueDe(s, r).clear();
  }
  s.table.set(fb, 5, std::to_string(somme));
  marqueDe(s, db).clear();
  marqueDe(s, fb).clear();
  s.Modifie = true;
}

// --- Row moves and the scratch rows ---------------------------------------------------

void Arpeges::RestaurerArpege() {
  tl::Song& s = v_.app.song;
  tl::TableGrille& t = s.table;
  // Only rows past the song are scratch; the song's own rows are never written here.
  const int32_t de = std::max<int32_t>(s.NbreLignes + 1, s.PaliersCapacite * 15000 - 30);
  const int32_t a = std::min<int32_t>(t.upperRow(), s.PaliersCapacite * 80000 - 10);
  for (int32_t r = de; r <= a; ++r) {
    for (int c = 1; c <= 7 && c < t.columns(); ++c)
      if (!t.get(r, c).empty()) t.set(r, c, std::string());
    if (static_cast<size_t>(r) < s.MarquesLigne.size()) s.MarquesLigne[static_cast<size_t>(r)].clear();
  }
}

void Arpeges::PlacerJJenKKSupprArpege(int32_t jj, int32_t kk) {
  tl::Song& s = v_.app.song;
  if (jj < 1 || kk <= jj || kk > s.NbreLignes) return;
  // Called for its side effect: it grows the marks up to row kk so that the swaps below stay in
  // range.
  marqueDe(s, kk);
  for (int32_t r = jj; r < kk; ++r) {
    // Moves row jj down to kk by swapping neighbours: with 5 and 8, old row 5 ends on 8 and rows 6
    // to 8 go up one. Column 5 is left out, so the durations stay where they are and the song's
    // timing does not change.
    for (int c : {1, 2, 3, 4, 6, 7}) std::swap(s.table.cell(r, c), s.table.cell(r + 1, c));
    std::swap(s.MarquesLigne[static_cast<size_t>(r)], s.MarquesLigne[static_cast<size_t>(r) + 1]);
  }
}

}  // namespace velocities
