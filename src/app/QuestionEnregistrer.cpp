#include "app/QuestionEnregistrer.h"

#include "app/App.h"
#include "app/Settings.h"

namespace app {

QuestionEnregistrer questionEnregistrer(App& app, Famille famille) {
  const Texts& t = app.texts;
  switch (famille) {
    case Famille::Piano: return {t[34] + "\r\n" + t[35], t[36]};
    case Famille::KeyPC: return {t[484], t[485]};
    case Famille::Durees: {
      std::string texte = t[385];
      if (app.form.menu("mnuSousDurPalm").enabled) texte += "\r\n\r\n" + t[603] + t[666];
      return {texte, t[386]};
    }
    case Famille::Velocites: return {t[387], t[388]};
    case Famille::Aucune: break;
  }
  return {};
}

bool garderTravail(App& app, Famille famille) {
  const QuestionEnregistrer q = questionEnregistrer(app, famille);
  return app.svc.dialogs.message(q.texte, plat::Buttons::YesNo, q.titre) != plat::Answer::No;
}

bool Form_QueryUnload(App& app) {
  // The phrase-list player stops.
  if (app.ports.phrases->phrasesEnLecture()) app.ports.phrases->Interrompre();
  bool fermer = true;
  // Unsaved entries of the mouse-entry screen
  if (app.screen.EcranCourant == EcranSaisieSouris && app.souris.garderTravail()) fermer = false;
  // Unsaved work: asked by the family of the screen, or of the work
  // screen under a help page or list mode (its work would be lost too).
  if (app.song.Modifie) {
    const Famille famille = familleQuestion(app.screen);
    if (famille != Famille::Aucune) {
      plat::MidiInBackend& in = app.svc.midiIn;
      bool fermeeIci = false, enMarche = false;
      if (famille == Famille::Piano && app.midiOut.MidiInPresent && in.state() >= 1) {
        enMarche = in.state() == 2;
        if (enMarche) in.stop();
        in.close();
        fermeeIci = true;
      }
      if (garderTravail(app, famille)) {
        fermer = false;
        if (fermeeIci && in.state() == 0 && in.open() && enMarche) in.start();
      }
    }
  }
  // Changed bar-number marks are saved, also when the program stays open.
  if (app.partition.ScoModifie) {
    app.ports.score->EnregistrerSousSco();
  }
  if (!fermer) return false;
  // The listening screens silenced before the devices close
  app.ports.listening->fermeture();
  // The devices.
  if (app.midiOut.MidiInPresent && app.svc.midiIn.state() >= 1) {
    app.svc.midiIn.stop();
    app.svc.midiIn.close();
  }
  app.midiOut.fermer();
  app.voice.fermer();
  return true;
}

void Form_Unload(App& app) {
  // A settings folder without write access: the program closes all the same.
  EnregistrerLyr(app);
}

bool App::demanderFermeture() {
  if (!Form_QueryUnload(*this)) return false;
  Form_Unload(*this);
  return true;
}

}  // namespace app
