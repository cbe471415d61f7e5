// The writer's dialogs: title, instrumentation, author, file name.
#include <filesystem>

#include "context/Context.h"
#include "common/FileNames.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "phrases/FichierQvx.h"
#include "phrases/Phrases.h"
#include "velocities/Brouilleur.h"
#include "velocities/Velocites.h"
#include "velocities/FichierWek.h"

namespace phrases {

// --- The writer's dialogs ------------------------------------------------------

std::string FichierQvx::demanderTexte(int invite, int guillemet1, int guillemet2, int long1, int long2, size_t limite,
                                      const std::string& propose) {
  // The refused answer is proposed again in the next box, so the user corrects it instead of
  // retyping it. Only the prompt changes, to the two lines that explain the refusal. The quote is
  // tested before the length, so a text failing both is refused for the quote first.
  const app::Texts& t = p_.app.texts;
  plat::Dialogs& d = p_.app.svc.dialogs;
  std::string prompt = t[invite] + "\r\n" + t[240];
  std::string texte = propose;
  for (;;) {
    texte = d.input(prompt, t[234], texte);
    // An emptied box and a cancelled one look the same here; TerminerHD takes both as a cancel.
    if (texte.empty()) return texte;
    if (texte.find('"') != std::string::npos) {
      prompt = t[guillemet1] + "\r\n" + t[guillemet2] + "\r\n" + t[240];
    } else if (longueurQvx(texte) > limite) {
      prompt = t[long1] + "\r\n" + t[long2] + "\r\n" + t[240];
    } else {
      return texte;
    }
  }
}

bool FichierQvx::reprendreTitre() {
  app::Context& a = p_.app;
  const app::Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  tl::Song& s = a.song;
  // False comes back only from the cancelled file dialog. Declining the offer or choosing an
  // unreadable file returns true, and the title is then typed by hand.
  if (d.message(t[759], plat::Buttons::YesNo, t[760]) != plat::Answer::Yes) return true;
  const std::string chemin = p_.commandeQvx.fenetre->dialogueFichier(t[678], t[1027], "&*.Wek", {}, false);
  if (chemin.empty()) return false;
  velocities::FichierWek lu;
  if (!velocities::lireFichierWek(chemin, lu).ok()) {
    d.message(t[66] + chemin, plat::Buttons::OK);
    return true;
  }
  // Without InstrumentationLue the title in the file is not taken over and the instrumentation
  // falls back to text 1081. The author is taken in both cases.
  if (lu.InstrumentationLue) {
    s.TitreChanson = lu.TitreChanson;
    p_.velocites.etat.Instrumentation = lu.Instrumentation;
  } else {
    p_.velocites.etat.Instrumentation = t[1081];
  }
  s.AuteurChanson = lu.AuteurChanson;
  return true;
}

void FichierQvx::TerminerHD() {
  app::Context& a = p_.app;
  const app::Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  tl::Song& s = a.song;
  FenetreQvx& fenetre = *p_.commandeQvx.fenetre;
  std::string& instrumentation = p_.velocites.etat.Instrumentation;
  grid::GridKeys& k = p_.touchesGrille;
  k.setValeurRelais(0);

  // The output velocities and durations were computed row by row: they move
  // with their rows.
  ordonnerMarqueurs(s, {&p_.etat.VeloSortie, &p_.etat.DureeCalculee});

  // Copied before any question, so the comparison further down also sees what reprendreTitre and
  // the "+=" split change.
  const std::string titreAvant = s.TitreChanson, instrumentationAvant = instrumentation,
                    auteurAvant = s.AuteurChanson;
  if (!p_.etat.SortieApresImport && s.TitreChanson.empty() && !reprendreTitre()) {
    issue = Issue::AnnuleFichier;
    p_.commandeQvx.reconstruireEcranVelocites();
    return;
  }
  // A title can carry the instrumentation after its first "+=": "Sonata+=Piano" is found at 6,
  // gives "Piano" from position 8 and leaves "Sonata".
  if (const size_t plus = s.TitreChanson.find("+="); plus != std::string::npos) {
    instrumentation = s.TitreChanson.substr(plus + 2);
    s.TitreChanson.erase(plus);
  }
  auto annuler = [&] {
    issue = Issue::AnnuleTitre;
    k.setValeurRelais(-1);
    p_.commandeQvx.reconstruireEcranVelocites();
  };
  const std::string titre = demanderTexte(235, 236, 237, 238, 239, 216, s.TitreChanson);
  if (titre.empty()) return annuler();
  s.TitreChanson = titre;

  // The instrumentation is written plain in the first line: no double quote.
  std::string prompt = t[1079];
  std::string reponse = instrumentation;
  for (;;) {
    // Unlike the title and the author, an empty answer is accepted here: it holds no quote, so it
    // ends the loop.
    reponse = d.input(prompt, t[1080], reponse);
    if (reponse.find('"') == std::string::npos) break;
    prompt = t[246] + "\r\n" + t[1079];
  }
  instrumentation = reponse;

  // The author is proposed trimmed, so accepting a name that had blanks around it already counts
  // as a change below and has the *.Wek saved again.
  const std::string auteur =
      demanderTexte(241, 242, 243, 244, 245, 108, std::string(tl::trim(s.AuteurChanson)));
  if (auteur.empty()) return annuler();
  s.AuteurChanson = auteur;

  if (s.TitreChanson != titreAvant || instrumentation != instrumentationAvant || s.AuteurChanson != auteurAvant) {
    s.Modifie = true;
    fenetre.enregistrerWek();
  }

  std::string propose = tl::bareName(fenetre.nomFichier());
  if (!propose.empty()) propose += ".Qvx";
  // The dialog must ask about the same path that is written below, so both go through cheminQvx.
  const std::string choisi = fenetre.dialogueFichier(t[247], t[1032], "&*.Qvx", propose, true,
                                                     [](const std::string& c) { return cheminQvx(c); });
  if (choisi.empty()) {
    issue = Issue::AnnuleFichier;
    p_.commandeQvx.reconstruireEcranVelocites();
    return;
  }
  // The name always ends in ".Qvx"; once the file is written, the user is
  // told when it was changed.
  bool avertir = false;
  const std::string chemin = cheminQvx(choisi, &avertir);

  // The bar codes are rewritten only after the last dialog that can cancel, so a cancelled command
  // leaves them as they were.
  simplifierBarres(s);
  bool ecrit;
  {
    plat::BusyCursor sablier(d);
    if (p_.grille.ports().durations) p_.grille.ports().durations->Comptage();
    ContenuQvx c;
    // ContenuQvx only points at the song and the two vectors; they must stay alive and unchanged
    // until ecrireQvx returns.
    c.song = &s;
    c.VeloSortie = &p_.etat.VeloSortie;
    c.DureeCalculee = &p_.etat.DureeCalculee;
    c.Instrumentation = instrumentation;
    c.ParcoursEtoile = p_.velocites.etat.ParcoursEtoile;
    // Written whole to a temporary file that replaces the old one only then.
    ecrit = tl::writeFileAtomically(chemin, ecrireQvx(c, velocities::tirerCle()));
  }
  // Leaving here comes before the loop that empties the table, so the command can be tried again.
  if (!ecrit) {
    issue = Issue::Echec;
    d.message(t[250], plat::Buttons::OK);
    p_.commandeQvx.reconstruireEcranVelocites();
    return;
  }
  if (avertir) d.message(t[994] + std::string(tl::fileNameOf(chemin)), plat::Buttons::OK);
  fenetre.dossierQvx(std::filesystem::path(chemin).parent_path().string());
  issue = Issue::Ecrit;
  d.message(t[249], plat::Buttons::OK, t[248]);
  for (int32_t r = 1; r <= s.NbreLignes; ++r)
    for (int c = 1; c <= 7; ++c) s.table.set(r, c, std::string());
  s.Modifie = false;
  fenetre.ecranDepart();
}

}  // namespace phrases
