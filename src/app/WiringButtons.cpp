// What the command buttons do on each screen: the dispatcher's branches, in
// its order (App::cmdBoutonClick runs the first branch serving the screen).
#include "app/App.h"

namespace app {

void App::wireButtons() {
  // Each screen's place in the order; brancherBoutons gives it its action.
  const std::vector<std::vector<int>> ordre = {
      {EcranAccueil},      {EcranDepart},          {EcranSaisiePiano},        {EcranListeMesuresPiano},
      {EcranExtremesBasses}, {EcranExtremesHautes}, {EcranParcours},          {EcranPhrases},
      {EcranEcoute},       {EcranTranspositionZone}, {EcranTranspositionSeuil}, {EcranTranspositionPas},
      {EcranErreursQvx},   {EcranAideDurees},      {EcranAideVelocites},      {EcranAideKeyPC},
      {EcranAideKeyPC2},   {EcranAideKeyPC3},      {EcranKeyPCNotes, EcranKeyPCOctaves, EcranKeyPCAccords},
      {EcranEnregistrementPianiste}};
  branches_.clear();
  for (const auto& e : ordre) branches_.push_back({e, nullptr});
  brancherBoutons(0, {{EcranAccueil}, [this](int) { quitterAccueil(); }});
  brancherBoutons(1, {{EcranDepart}, [this](int index) {
                        screen.EcranRetourAide = 0;
                        taches.clic(index);
                      }});
  brancherBoutons(2, {{EcranSaisiePiano}, [this](int index) {
                        switch (index) {
                          case 0: pianoVersDurees.clic(); break;
                          case 2: fichiersPiano.LireFichierPia(); break;
                          case 3: fichiersPiano.EnregistrerPit(); break;
                          default: boutonsPiano.clic(index); break;
                        }
                      }});
  brancherBoutons(3, {{EcranListeMesuresPiano}, [this](int index) { boutonsPiano.clicListeMesures(index); }});
  brancherBoutons(4, {{EcranExtremesBasses}, [this](int index) { boutonsPiano.clicExtremes(index); }});
  brancherBoutons(5, {{EcranExtremesHautes}, [this](int index) { boutonsPiano.clicExtremes(index); }});
  // The transposition of a zone: the zone, the threshold, note by note.
  auto transposer = [this](int index) { portDurees.transposition.clic(index); };
  brancherBoutons(9, {{EcranTranspositionZone}, transposer});
  brancherBoutons(10, {{EcranTranspositionSeuil}, transposer});
  brancherBoutons(11, {{EcranTranspositionPas}, transposer});
  brancherBoutons(19, {{EcranEnregistrementPianiste}, [this](int index) { velocites.pianiste.clic(index); }});
  // The route screen's buttons
  brancherBoutons(6, {{EcranParcours}, [this](int index) { phrases.parcours.clic(index); }});
  brancherBoutons(12, {{EcranErreursQvx}, [this](int index) { aide.boutonErreursQvx(index); }});
  brancherBoutons(13, {{EcranAideDurees}, [this](int) { aide.quitterAideDurees(); }});
  brancherBoutons(14, {{EcranAideVelocites}, [this](int) { aide.quitterAideVelocites(); }});
  brancherBoutons(15, {{EcranAideKeyPC}, [this](int) { aide.pageAideKeyPCSuivante(); }});
  brancherBoutons(16, {{EcranAideKeyPC2}, [this](int) { aide.pageAideKeyPCSuivante(); }});
  brancherBoutons(17, {{EcranAideKeyPC3}, [this](int) { aide.quitterAideKeyPC(); }});
  brancherBoutons(18, {{EcranKeyPCNotes, EcranKeyPCOctaves, EcranKeyPCAccords}, [this](int index) {
                         if (index == 0) menusKeyPC.SuiteKeyPc();
                       }});
  // The listening screen's return button
  brancherBoutons(8, {{EcranEcoute}, [this](int) {
                        ecoute.ecran.quitter(*ports.durations);
                        // The score pane at the screen's width, on the bar reached.
                        if (PartitionChargee) menuClick("mnuLargeurEcran");
                        // The durations screen put the counts line back at its
                        // own place: out from under a Notepad grid come back.
                        blocNotes.port.compteursHorsGrille();
                      }});
  // The phrases screen's button 0, back to the velocities
  brancherBoutons(7, {{EcranPhrases}, [this](int) { phrases.ecran.quitter(); }});
  // Its button 0 leads back to the start screen once the input is closed.
  brancherBoutons(20, {{EcranEcouteMidiIn}, [this](int index) {
                         if (index != 0) return;
                         ecoute.midiIn.quitter();
                         MenuEcran1_Click();
                       }});
}

}  // namespace app
