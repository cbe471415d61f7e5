// The bar check as the durations screen shows it: the totals beside the
// position label, the verdict in the help label and in column 3 of the bar
// line, the signal the next spoken name plays first.
#include <algorithm>

#include "context/Context.h"
#include "durations/TouchesDurees.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace durations {

// `lieu` goes in as the row to check and is rewritten only for an unreadable bar, where it becomes
// the row the check stopped at. Every other outcome leaves it as the caller passed it. With
// nothing to verify, the labels, the voice state and the cursor all stay untouched.
void TouchesDurees::AfficherTotalDureesCol2(int32_t& lieu) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  plat::Form& f = a.form;

  DemandeVerification d;
  d.lieu = lieu;
  d.LigneNoteDepart = g.LigneNoteDepart();
  d.LigneSuivante = g.LigneSuivante();
  d.ColonneDureeNote = g.ColonneDureeNote();
  d.ModeBlocNotes = a.ModeBlocNotes;
  const VerificationMesure v = verifierMesure(s, d, signatures_);

  switch (v.issue) {
    case IssueVerification::RienAVerifier:
      return;
    case IssueVerification::MesureManque:
      if (!a.ModeBlocNotes) a.svc.dialogs.message(a.texts[148], plat::Buttons::OK, "");
      // Notepad mode only mutes the message: this text and the jump to the row where the check
      // stopped happen either way.
      g.setTexteTotalMesure("M manque");
      s.LigneCurseur = v.ligneArret;
      g.Positionner(int32_t(s.LigneCurseur));
      situation(s.LigneCurseur);
      return;
    default:
      break;
  }
  plat::Control& m1 = f.ctl("lblMessage1");
  plat::Control& m2 = f.ctl("lblMessage2");
  m1.foreColor = plat::kBlack;
  m2.foreColor = plat::kRed;
  if (v.issue == IssueVerification::SaisieHauteurs) {
    voix_.SignalASonner = false;
    return;
  }
  if (v.issue == IssueVerification::BlocNotes) return;
  // The red marks are cleared only from here on, so the returns above leave them on the grid.
  g.EffacerRougePaint();
  if (v.issue == IssueVerification::MesureIllisible) {
    a.svc.dialogs.message(a.texts[857]);
    lieu = v.ligneArret;
    s.LigneCurseur = lieu;
    g.Positionner(int32_t(lieu));
    return;
  }

  // The totals beside the position label.
  const plat::Control& endroit = f.ctl("lblEndroit");
  // Relies on at least one bar having been counted: a count of 0 would turn -1 into a huge index.
  // The last label belongs to the bar just checked.
  const size_t dernier = static_cast<size_t>(v.nbreMesures - 1);
  m2.caption = a.texts[758] + v.etiquettes[dernier] + "  =  " + " " + std::to_string(v.total);
  m2.visible = true;
  m2.r.left = endroit.r.left;
  // The labels stack upwards, 100 units apart: this one above the position label, then `m1` above
  // this one, so this top must be set first.
  m2.r.top = endroit.r.top - m2.r.height - 100;
  if (v.premiereMesure) {
    m1.visible = false;
  } else {
    if (v.nbreMesures == 1) {
      m1.caption.clear();
    } else if (v.nbreMesures == 2) {
      m1.caption = a.texts[862] + v.etiquettes[0] + " =      " + std::to_string(v.moyenne);
    } else {
      m1.caption = a.texts[862] + v.etiquettes[0] + " =      " + std::to_string(v.moyenne) + "\r\n" + a.texts[862] +
                   v.etiquettes[1] + " =      " + std::to_string(v.moyenneDeuxDernieres);
    }
    m1.visible = true;
    m1.r.left = endroit.r.left;
    m1.r.top = m2.r.top - m1.r.height - 100;
  }
  plat::Control& max = f.ctl("lblMax");
  max.r.left = endroit.r.left + endroit.r.width + 200;
  max.r.top = endroit.r.top;
  // Stops 100 units short of 12000: a left edge of 9000 gives a width of 2900, and one of 12000
  // gives 0 rather than -100.
  max.r.width = std::max(0, 12000 - 100 - max.r.left);

  // The verdict.
  if (v.issue == IssueVerification::NonNumerotee) {
    // State 15 remembers that the warning was given, so it is not repeated until a right or wrong
    // bar has set the state to 1 or 2.
    if (voix_.EtatTotalMesure != 15) {
      voix_.EtatTotalMesure = 15;
      a.svc.dialogs.message(a.texts[781], plat::Buttons::OK, a.texts[782]);
    }
    return;
  }
  voix_.FocusGrille = true;
  plat::Control& verdict = f.ctl("lblLabel", 0);
  auto afficher = [&](int texte, uint32_t encre, uint32_t fond) {
    verdict.caption = a.texts[texte];
    verdict.foreColor = encre;
    verdict.backColor = fond;
    verdict.fontSize = 20;
    verdict.r.height = 1400;
    verdict.visible = true;
  };
  if (v.issue == IssueVerification::Juste) {
    voix_.EtatTotalMesure = 1;
    marquerVerdict(s, v);
    afficher(912, plat::kBlack, plat::kGreen);
    // Only a pending "VoirSiEntier" is answered; another text is kept.
    if (g.TexteTotalMesure() == "VoirSiEntier") g.setTexteTotalMesure("OK");
  } else if (v.issue == IssueVerification::Fausse) {
    voix_.EtatTotalMesure = 2;
    marquerVerdict(s, v);
    afficher(913, plat::kWhite, plat::kRed);
    if (g.TexteTotalMesure() == "VoirSiEntier") g.setTexteTotalMesure("PasJuste");
  } else {
    // For the remaining outcomes the verdict label and `EtatTotalMesure` keep their previous
    // values.
    g.setTexteTotalMesure("OK");
  }
}

MesureEnCours TouchesDurees::mesureEnCours(int32_t ligne) {
  return durations::mesureEnCours(app_.song, ligne, signatures_);
}

}  // namespace durations
