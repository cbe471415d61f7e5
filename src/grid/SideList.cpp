// "O" shows or hides what stands beside the work grid (the side list lstBloc,
// the Notepad grid and its text box); "%" shows the durations key help in
// message boxes, or hands the score pane its key on the computer-keyboard
// screens.
#include "context/Context.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace grid {

namespace {

// The first `n` characters of a UTF-8 text counted as characters, and the rest.
std::pair<std::string, std::string> couperCaracteres(const std::string& s, size_t n) {
  size_t i = 0, count = 0;
  while (i < s.size() && count < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    i += len;
    ++count;
  }
  if (i > s.size()) i = s.size();
  return {s.substr(0, i), s.substr(i)};
}

}  // namespace

void GridKeys::caractereO() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  const std::string etat = EtatListeBlocNotes_;
  if (a.screen.EcranCourant == app::EcranDurees) {
    if (etat == "Visible") {
      if (app_.ModeBlocNotes) f.ctl("Fg2", 1).visible = false;
      f.ctl("lstBloc").visible = false;
      EtatListeBlocNotes_ = "Invisible";
    } else if (etat == "Invisible") {
      if (app_.ModeBlocNotes) f.ctl("Fg2", 1).visible = false;
      f.ctl("lstBloc").visible = true;
      EtatListeBlocNotes_ = "Visible";
    } else if (etat == "Voir") {
      if (app_.ModeBlocNotes) f.ctl("Fg2", 1).visible = true;
      f.ctl("lstBloc").visible = false;
      EtatListeBlocNotes_ = "Cacher";
    } else if (etat == "Cacher" && !app_.ModeBlocNotes && BlocNotesListeActive_) {
      // End of the list mode.
      BlocNotesListeActive_ = false;
      plat::Control& aide = f.ctl("lblLabel", 0);
      grid_.afficherAideGrille(&aide);
      aide.backColor = plat::kWindowColour;
      for (const char* n : {"txtPalm", "lstBloc", "lblMessage1"}) f.ctl(n).visible = false;
      f.ctl("Fg2", 1).visible = false;
      EtatListeBlocNotes_.clear();
    } else if (etat == "Cacher") {
      if (app_.ModeBlocNotes) {
        f.ctl("Fg2", 1).visible = false;
        f.ctl("txtPalm").visible = false;
      }
      f.ctl("lstBloc").visible = false;
      EtatListeBlocNotes_ = "Voir";
    }
  } else if (a.screen.EcranCourant == app::EcranVelocites) {
    const bool actif = app_.ModeBlocNotes || BlocNotesListeActive_;
    if (etat == "Cacher") {
      if (actif) {
        f.ctl("Fg2", 1).visible = false;
        f.ctl("txtPalm").visible = false;
        f.ctl("lstBloc").visible = false;
      }
      EtatListeBlocNotes_ = "Voir";
    } else if (etat == "Voir") {
      if (actif) {
        f.ctl("Fg2", 1).visible = false;
        f.ctl("txtPalm").visible = false;
        f.ctl("lstBloc").visible = true;
      }
      EtatListeBlocNotes_ = "Cacher";
    }
  }
}

void GridKeys::caracterePourcent() {
  app::Context& a = app_;
  const int ecran = a.screen.EcranCourant;
  if (ecran == app::EcranDurees) {
    const size_t coupe = a.Langue == 0 ? 801 : 885;
    auto [premier, reste] = couperCaracteres(a.texts[186], coupe);
    a.svc.dialogs.message(premier);
    a.svc.dialogs.message(reste);
    a.svc.dialogs.message(a.texts[319]);
  } else if (ecran >= app::EcranKeyPCNotes && ecran <= app::EcranKeyPCAccords) {
    if (!a.PartitionChargee) return;
    ports().score->PartitionKeyPress('%');
    if (!a.form.ctl("Picture4").visible) ports().score->AfficherEcranKeyPcPic4();
  }
}

}  // namespace grid
