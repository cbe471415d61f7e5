#include "app/PianoVersDurees.h"

#include "app/App.h"
#include "app/Settings.h"
#include "pitch/Nettoyage.h"

namespace app {

void PianoVersDurees::clic() {
  App& a = app_;
  plat::Form& f = a.form;
  tl::Song& s = a.song;
  grid::WorkGrid& g = a.grid;
  grid::GridKeys& k = a.gridKeys;
  pitch::EtatPiano& e = a.etatPiano;

  // The score pane makes way; without it the grid takes the full height.
  plat::Control& partition = f.ctl("Picture4");
  if (partition.visible) partition.visible = false;
  else f.ctl("Fg2", 0).r.height = 7800;

  // The keyboard falls silent before its codes are touched; a recording the
  // user wants to save first keeps the piano screen.
  if (a.midiOut.MidiInPresent) {
    a.arreterEntreeMidi();
    if (a.garderTravailPiano()) return;
  }

  // The codes cleaned, then replayed into rows.
  const pitch::BornesClavier bornes{e.BorneBasse, e.BorneHaute};
  pitch::NettoyerCodesPiano(e.enr, e.NbrePistes, bornes);
  plat::GridControl& fg2 = g.Fg2(0);
  fg2.setCols(4);
  fg2.setRows(200);
  const pitch::ResultatRejeu rejeu = pitch::RejouerCodesPiano(e.enr, e.NbrePistes, bornes, s, g);
  e.NumeroMesure = rejeu.NumeroMesure;
  e.HauteurNoteEnCours = rejeu.HauteurNoteEnCours;

  // The piano screen's own controls go.
  for (int i = 1; i <= 10; ++i)
    if (f.has("cmdBouton", i)) f.unload("cmdBouton", i);
  if (f.has("lblLabel", 1)) f.unload("lblLabel", 1);

  // Listening settings for every track replayed.
  s.PisteCourante = rejeu.pistes;
  s.ReglagesEcoute.assign(static_cast<size_t>(rejeu.pistes) + 1, tl::ReglagesEcoutePiste{});

  a.ports.durations->PreparerEcranDurees();

  // The durations file is saved at once; only a real write lists it among
  // the recent files, and a failed write leaves the list as it was.
  if (!a.menusDurees.MenuSousDurClick() && k.ValeurRelais() == kEcritureDureesEchouee) k.setValeurRelais(0);
  MontrerRecents(a, App::RecentsDur);

  // The bars and the counts.
  const durations::Contexte c = a.dureesEcran.contexte();
  if (s.NbreLignes > 0) {
    a.durees.mesures.BarreMesMajorite("Ecouter", s, c);
    a.durees.mesures.Comptage(s, c, a.dureesEcran.grille);
  }

  // The grid on its first row, in the durations column.
  g.Positionner(int32_t(1));
  g.selectionnerLigne(s.LigneCurseur);
  g.setGrilleOccupee(true);
  s.ColonneCurseur = 2;
  g.placerCol(2);
  g.setGrilleOccupee(false);

  // The score pane on the bar the replay reached.
  g.ports().score->AfficherEcranDureesPic4();
  g.setPartitionAActualiser(true);
  int32_t mesure = e.NumeroMesure;
  g.ports().score->AfficherPartitionEnNMes(mesure);
}

}  // namespace app
