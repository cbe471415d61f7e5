// F11 then Enter on the durations grid: the following durations (column 3)
// from the own durations (column 2) over the whole table. Every pass walks
// the table once from the top; what a pass looks up above the row in hand
// (the last note with a duration, the start of the chord) it carries along.
#include <algorithm>
#include <string_view>
#include <vector>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/DurationSteps.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace durations {

namespace {
constexpr std::string_view kVirgules = ",,,,,,,";

// The leading number of a cell, as tl::Val reads it; a plain whole number
// (the usual cell) is read without the general parser, which would cost most
// of the copy's time over a long table.
double valeur(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  const size_t debut = i;
  int64_t v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - debut < 15) v = v * 10 + (t[i++] - '0');
  if (i == debut) {
    const bool nombre = i < t.size() && (t[i] == '-' || t[i] == '+' || t[i] == '.');
    return nombre ? tl::Val(t) : 0.0;
  }
  if (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.' || t[i] == 'e' || t[i] == 'E')) return tl::Val(t);
  return static_cast<double>(v);
}
bool estNote(std::string_view c1) { return valeur(c1) > 0; }
bool estPiste(std::string_view c1) { return tl::trim(c1) == "P"; }
bool estSilence(std::string_view c1) { return tl::trim(c1) == "S"; }
bool positif(std::string_view cellule) { return valeur(cellule) > 0; }
// Column 3 of the row that ends a chord: a time to the next onset, or one
// still to be found.
bool finAccord(std::string_view c3) { return c3 == kVirgules || positif(c3); }
std::string nombre(double v) { return std::to_string(tl::CLng(v)); }

// The tracks of PistesMuettes ("2_5_"), by number from 1.
class Pistes {
 public:
  explicit Pistes(const std::string& liste) {
    size_t debut = 0;
    while (debut < liste.size()) {
      size_t fin = liste.find('_', debut);
      if (fin == std::string::npos) fin = liste.size();
      const int32_t n = tl::ValInt(std::string_view(liste).substr(debut, fin - debut));
      if (n >= 1 && n <= 1000000) {
        if (static_cast<size_t>(n) >= listees_.size()) listees_.resize(static_cast<size_t>(n) + 1, false);
        listees_[static_cast<size_t>(n)] = true;
      }
      debut = fin + 1;
    }
  }
  bool listee(int32_t piste) const {
    return piste >= 0 && static_cast<size_t>(piste) < listees_.size() && listees_[static_cast<size_t>(piste)];
  }
  bool vide() const { return std::find(listees_.begin(), listees_.end(), true) == listees_.end(); }

 private:
  std::vector<bool> listees_;
};

// Walks rows 1..N telling whether each belongs to a listed track; the rows
// before the first "P" count as track 1.
class Parcours {
 public:
  Parcours(const tl::TableGrille& t, const Pistes& p) : t_(t), p_(p), saute_(p.listee(1)) {}
  // Call for each row in order; true when the row is in a listed track.
  bool saute(int32_t r) {
    if (estPiste(t_.get(r, 1))) {
      ++n_;
      saute_ = p_.listee(std::max(n_, 1));
      nouvellePiste_ = true;
    } else {
      nouvellePiste_ = false;
    }
    return saute_;
  }
  bool nouvellePiste() const { return nouvellePiste_; }

 private:
  const tl::TableGrille& t_;
  const Pistes& p_;
  int32_t n_ = 0;
  bool saute_;
  bool nouvellePiste_ = false;
};

// The row that ends the chord starting at `r`: the first from r down whose
// column 3 ends a chord; the row before the next track, or the last row,
// when none does.
int32_t finAccordDepuis(const tl::TableGrille& t, int32_t r, int32_t n) {
  for (; r < n; ++r) {
    if (finAccord(t.get(r, 3)) || estPiste(t.get(r + 1, 1))) return r;
  }
  return std::max(r, int32_t{1});
}
}  // namespace

void DurationSteps::demanderCopieCol2() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  if (keys_.EtatListeBlocNotes() == "Visible") f.ctl("lstBloc").visible = false;
  if (a.ModeBlocNotes || keys_.BlocNotesListeActive()) {
    f.ctl("Fg2", 1).visible = false;
    f.ctl("txtPalm").visible = false;
    f.ctl("lblMax").visible = true;
  }
  keys_.setCopieCol2Demandee(true);
  if (a.PartitionChargee) {
    if (!f.ctl("Picture4").visible) {
      keys_.setPartitionMasquee(true);
    } else {
      // The pane gives way to the messages.
      grid_.ports().score->Picture4KeyPress('%');
      keys_.setPartitionMasquee(false);
    }
  }
  plat::Control& m1 = f.ctl("lblMessage1");
  plat::Control& m2 = f.ctl("lblMessage2");
  m1.caption = a.texts[102];
  m2.caption = a.texts[103];
  m1.visible = m2.visible = true;
}

// Pass 1: a track whose first duration is still ",,,,,,," is left out. The
// first one found is shown and asked about; the others are listed silently.
bool DurationSteps::listerPistesMuettes() {
  tl::Song& s = app_.song;
  const tl::TableGrille& t = s.table;
  std::string muettes;  // left in keys_ on every way out
  bool duree = false;  // a duration was seen in this track
  int32_t n = 0;       // "P" rows so far
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string& c1 = t.get(r, 1);
    if (estPiste(c1)) {
      ++n;
      duree = false;
      continue;
    }
    const bool note = estNote(c1), silence = estSilence(c1);
    const int col = note ? 2 : 3;
    if ((note || silence) && positif(t.get(r, col))) {
      duree = true;
      continue;
    }
    if (duree || !(note || silence) || t.get(r, col) != kVirgules) continue;
    const std::string piste = std::to_string(std::max(n, int32_t{1})) + "_";
    if (muettes.empty()) {
      s.LigneCurseur = r;
      s.ColonneCurseur = col;
      grid_.setGrilleOccupee(true);
      grid_.Positionner(int32_t(r));
      grid_.setGrilleOccupee(false);
      const app::Texts& x = app_.texts;
      const plat::Answer rep =
          app_.svc.dialogs.message(x[655] + " " + std::to_string(r) + x[677], plat::Buttons::YesNo, "");
      if (rep != plat::Answer::Yes) {
        keys_.setValeurRelais(-1);
        keys_.setPistesMuettes(muettes);
        return false;
      }
    }
    if (!Pistes(muettes).listee(std::max(n, int32_t{1}))) muettes += piste;
    // On to the next track.
    while (r < s.NbreLignes && !estPiste(t.get(r + 1, 1))) ++r;
  }
  keys_.setPistesMuettes(muettes);
  return true;
}

void DurationSteps::entreeCopieCol2() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  tl::TableGrille& t = s.table;
  const int32_t N = s.NbreLignes;
  {
    plat::BusyCursor sablier(a.svc.dialogs);
    plat::GridControl& g = grid_.Fg2(0);
    grid_.placerRowSel(g.Row());
    grid_.selectionnerLigne(grid_.AncreSelection());
    if (!listerPistesMuettes()) return;
    const Pistes muettes(keys_.PistesMuettes());

    // Pass 2: a note still without its own duration just after a bar line
    // takes the one of the note before the bar line.
    {
      Parcours p(t, muettes);
      bool barre = false;
      std::string suivante;  // the last following duration
      int32_t propre = 0;    // the last note whose own duration is shorter than its following one
      for (int32_t r = 1; r <= N; ++r) {
        const bool saute = p.saute(r);
        if (p.nouvellePiste()) {
          barre = false;
          if (saute) suivante.clear();
        }
        if (saute) continue;
        const std::string c1 = t.get(r, 1);
        const bool note = estNote(c1);
        if (!note && !estPiste(c1) && !estSilence(c1) && tl::startsWithTrimmed(c1, "!")) {
          barre = true;
        } else if (estSilence(c1)) {
          if (barre && t.get(r, 3) == kVirgules) {
            if (!suivante.empty()) t.set(r, 3, suivante);
          } else {
            suivante = t.get(r, 3);
          }
          propre = 0;
        } else if (note && positif(t.get(r, 2))) {
          const int32_t fin = finAccordDepuis(t, r, N);
          if (valeur(t.get(r, 2)) < valeur(t.get(fin, 3))) {
            suivante = t.get(fin, 3);
            propre = r;
          } else {
            suivante = t.get(r, 2);
            propre = 0;
          }
          barre = false;
          r = fin;
        } else if (note && barre && t.get(r, 2) == kVirgules) {
          if (propre > 0) {
            t.set(r, 2, t.get(propre, 2));
            if (!suivante.empty()) t.set(finAccordDepuis(t, r, N), 3, suivante);
          } else if (!suivante.empty()) {
            t.set(r, 2, suivante);
          }
          barre = false;
        }
      }
    }
    keys_.setCopieCol2Demandee(false);
    grid_.ports().score->AfficherEcranDureesPic4();

    // Pass 3: chords whose notes share the first note's duration, and
    // single notes, get their following duration.
    {
      Parcours p(t, muettes);
      int32_t note = 0;     // the last note with an own duration above 0
      int32_t silence = 0;  // the last rest with a following duration above 0
      int32_t finNote = 0;  // the row that ends the chord of `note`
      auto suivre = [&](int32_t r) {
        const std::string& c1 = t.get(r, 1);
        if (estNote(c1) && positif(t.get(r, 2))) note = r;
        if (estSilence(c1) && positif(t.get(r, 3))) silence = r;
      };
      // Column 3 that ends the chord of `note` (the set of rows that end a
      // chord does not change in this pass: only ",,,,,,," cells are filled).
      auto finDeNote = [&]() -> const std::string& {
        if (finNote < note) finNote = note;
        while (finNote < N && !finAccord(t.get(finNote, 3))) ++finNote;
        return t.get(finNote, 3);
      };
      for (int32_t r = 1; r <= N; ++r) {
        if (p.saute(r)) {
          suivre(r);
          continue;
        }
        const std::string& c1 = t.get(r, 1);
        if (estNote(c1) && tl::trim(t.get(r, 3)).empty()) {
          const int32_t a0 = r;
          int32_t e = a0;
          int32_t autres = 0;
          while (e < N && !estPiste(t.get(e + 1, 1))) {
            ++e;
            const std::string& v = t.get(e, 2);
            if (estNote(t.get(e, 1)) && (v == kVirgules || positif(v))) ++autres;
            if (finAccord(t.get(e, 3))) break;
          }
          if (autres == 0 && e > a0 && t.get(e, 3) == kVirgules) {
            if (positif(t.get(a0, 2))) {
              t.set(e, 3, nombre(valeur(t.get(a0, 2))));
            } else if (note > 0) {
              const double pr = valeur(t.get(note, 2));
              const double q = valeur(t.get(note, 3));
              if (q > 0) {
                t.set(e, 3, nombre(std::max(q, pr)));
              } else {
                const double q2 = valeur(finDeNote());
                if (q2 > 0) t.set(e, 3, nombre(std::max(q2, pr)));
              }
              s.Modifie = true;
            }
          }
          for (int32_t q = a0; q <= e; ++q) suivre(q);
          r = e;
          continue;
        }
        if (t.get(r, 3) == kVirgules) {
          suivre(r);  // the row itself may be the note searched for
          const int32_t trouve = estSilence(c1) ? std::max(note, silence) : note;
          if (trouve > 0 && trouve == note) {
            const std::string& q = finDeNote();
            const std::string plusLongue = valeur(q) > valeur(t.get(note, 2)) ? q : t.get(note, 2);
            t.set(r, 3, plusLongue);
          } else if (trouve > 0) {
            t.set(r, 3, t.get(silence, 3));
          }
          s.Modifie = true;
        }
        suivre(r);
      }
    }

    // Pass 4: the chords whose notes differ take their shortest own
    // duration as the following one.
    {
      Parcours p(t, muettes);
      int32_t note = 0;        // the last note with an own duration above 0
      int32_t arret = 1;       // the last row that cannot belong to a chord below it
      int32_t noteAvantD = 0;  // `note` as it was at `arret`
      auto suivre = [&](int32_t r) {
        const std::string& c1 = t.get(r, 1);
        if (estNote(c1) && positif(t.get(r, 2))) note = std::max(note, r);
        if (r == 1 || positif(t.get(r, 3)) || !estNote(c1)) {
          arret = r;
          noteAvantD = note;
        }
      };
      for (int32_t e = 1; e <= N; ++e) {
        if (!p.saute(e) && e > 1 && t.get(e, 3) == kVirgules) {
          const int32_t d = arret + 1;
          if (t.get(d, 2) == kVirgules) {
            t.set(d, 2, t.get(noteAvantD > 0 ? noteAvantD : 1, 2));
            if (estNote(t.get(d, 1)) && positif(t.get(d, 2))) note = std::max(note, d);
            s.Modifie = true;
          }
          if (d < e) {
            int64_t plusCourte = 32000;
            bool trouvee = false;
            for (int32_t q = d; q <= e; ++q) {
              const double v = valeur(t.get(q, 2));
              if (v > 0 && (!trouvee || tl::CLng(v) < plusCourte)) {
                plusCourte = tl::CLng(v);
                trouvee = true;
              }
            }
            t.set(e, 3, std::to_string(plusCourte));
            s.Modifie = true;
          }
        }
        suivre(e);
      }
    }
  }
  finCopieCol2();
}

void DurationSteps::finCopieCol2() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  tl::Song& s = a.song;
  s.Modifie = true;
  for (const char* n : {"lblMessage1", "lblMessage2"}) {
    f.ctl(n).caption.clear();
    f.ctl(n).visible = false;
  }
  if (keys_.EtatListeBlocNotes() != "Visible") {
    grid_.ports().notepad->AfficherErreurKeyOuFg2PalmDurees();
  } else {
    if (a.ModeBlocNotes || keys_.BlocNotesListeActive()) f.ctl("lstBloc").visible = true;
    for (const char* n : {"lblMessage1", "lblMessage2", "lblMax"}) f.ctl(n).visible = false;
    f.ctl("Fg2", 1).visible = false;
  }
  grid_.Positionner(int32_t(s.LigneCurseur));
  grid_.selectionnerLigne(s.LigneCurseur);
}

}  // namespace durations
