#include "velocities/Pedales.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

bool estPedale(std::string_view fct) { return fct == "Ped" || fct == "Ped*"; }

// The kind 1 to 3 of a pedal row's Note; 0 for anything else.
int typePedale(std::string_view note) {
  note = tl::trim(note);
  return note.size() == 1 && note[0] >= '1' && note[0] <= '3' ? note[0] - '0' : 0;
}

// " 12", "-3": a number as the message texts show it.
std::string nombreSigne(int32_t n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

}  // namespace

// Insert: a pedal row at the cursor. A sustain pedal left down above makes it
// a pedal-up row, otherwise a pedal-down row; its kind is chosen through the
// kind list, then the cursor goes on to the row below.
void Pedales::pedaleInsert() {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  std::string code = "Ped";
  for (int32_t r = std::min(s.LigneCurseur - 1, s.NbreLignes); r >= 2; --r) {
    const std::string_view fct = tl::trim(s.table.get(r, 2));
    if (estPedale(fct) && tl::trim(s.table.get(r, 3)) == "1") {
      if (fct == "Ped") code = "Ped*";
      break;
    }
  }
  Inserer_Tempo();
  const int32_t x = s.LigneCourante;
  v_.commandes.referencesApresInsertion(x);
  s.table.set(x, 1, "2");
  s.table.set(x, 2, code);
  s.Modifie = true;
  v_.app.form.ctl("lstFct").visible = false;
  v_.touchesGrille.setDemandePedale("AfficherBloc");
  SuitePoserPed();
  CompleterLignePed();
  g.Positionner(s.LigneCurseur + 1);
  g.retenirLigne(s.LigneCurseur);
  g.ports().window->Situation(s.LigneCurseur);
  quitterPedale();
}

void Pedales::CompleterLignePed() {
  tl::Song& s = v_.app.song;
  const int32_t r = s.LigneCourante;
  if (r < 1 || r > s.NbreLignes) return;
  bool change = false;
  for (int c = 1; c <= 7; ++c) {
    if (c == 2 || !tl::trim(s.table.get(r, c)).empty()) continue;
    s.table.set(r, c, c == 1 ? "1" : "0");
    change = true;
  }
  if (change) s.Modifie = true;
}

void Pedales::SuitePoserPed() {
  const std::string& demande = v_.touchesGrille.DemandePedale();
  if (demande.find("AfficherBloc") != std::string::npos) afficherBloc();
  if (demande.find("CacherBloc") != std::string::npos) quitterPedale();
  if (demande.find("PoserPed") != std::string::npos) poserPed();
  if (demande.find("SortirEtoilePed") != std::string::npos) {
    tl::Song& s = v_.app.song;
    v_.grille.Positionner(s.LigneCurseur + 1);
    v_.grille.ports().window->Situation(s.LigneCurseur);
    quitterPedale();
  }
}

// The kind list beside the grid, the cursor row's kind selected (Sustain
// when it has none yet, which the row then takes).
void Pedales::afficherBloc() {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  plat::Control& bloc = a.form.ctl("lstBloc");
  // A Notepad import's lines are kept to be given back; whatever else the
  // list held (and a copy kept before) goes.
  if (!listeDesTypes(bloc)) {
    listeCachee_.reset();
    if (a.ModeBlocNotes || v_.touchesGrille.BlocNotesListeActive())
      listeCachee_ = ListeCachee{bloc.items, bloc.r, bloc.listIndex, bloc.visible};
  }
  bloc.r = {200, 6500, 2700, 1400};
  a.form.ctl("lstFct").visible = false;
  bloc.items.assign(std::begin(kTypesPedale), std::end(kTypesPedale));
  s.ColonneCurseur = 3;
  const int type = std::max(typePedale(s.table.get(s.LigneCurseur, 3)), 1);
  bloc.listIndex = type - 1;
  ecrireType(type);
  a.form.ctl("lblLabel", 0).caption = a.texts[1055];
  bloc.visible = true;
}

// The kind chosen goes into the Note of the cursor row, its name into the
// grid's cell.
void Pedales::ecrireType(int type) {
  tl::Song& s = v_.app.song;
  if (s.LigneCurseur < 1 || s.LigneCurseur > s.NbreLignes) return;
  const std::string valeur = std::to_string(type);
  if (s.table.get(s.LigneCurseur, 3) != valeur) {
    s.table.set(s.LigneCurseur, 3, valeur);
    s.Modifie = true;
  }
  plat::GridControl& fg = v_.grille.Fg2(0);
  if (fg.Row() >= 1 && fg.Cols() > 3) fg.setTextMatrix(fg.Row(), 3, kTypesPedale[type - 1]);
}

// A Ped row is refused while a pedal of its kind is still down above it.
void Pedales::poserPed() {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  const plat::Control& bloc = a.form.ctl("lstBloc");
  if (bloc.visible && bloc.listIndex >= 0 && bloc.listIndex < 3 && listeDesTypes(bloc))
    ecrireType(bloc.listIndex + 1);
  const int type = typePedale(s.table.get(s.LigneCurseur, 3));
  std::array<int32_t, 4> ouvertes{};
  for (int32_t r = 2; r < s.LigneCurseur && r <= s.NbreLignes; ++r) {
    const std::string_view fct = tl::trim(s.table.get(r, 2));
    if (!estPedale(fct)) continue;
    ouvertes[static_cast<size_t>(typePedale(s.table.get(r, 3)))] += fct == "Ped" ? 1 : -1;
  }
  if (type > 0 && ouvertes[static_cast<size_t>(type)] >= 1) {
    const std::string& texte = type == 1 ? a.texts[971] : type == 2 ? a.texts[972] : a.texts[973];
    a.svc.dialogs.message(texte, plat::Buttons::OK, a.texts[130]);
    s.table.set(s.LigneCurseur, 2, std::string());
    s.table.set(s.LigneCurseur, 3, std::string());
    s.Modifie = true;
    plat::GridControl& fg = v_.grille.Fg2(0);
    if (fg.Row() >= 1 && fg.Cols() > 3) {
      fg.setTextMatrix(fg.Row(), 2, std::string());
      fg.setTextMatrix(fg.Row(), 3, std::string());
    }
    quitterPedale();
    return;
  }
  v_.grille.Positionner(s.LigneCurseur + 1);
  v_.grille.ports().window->Situation(s.LigneCurseur);
  quitterPedale();
}

// The kind list put away (nothing left selected, so that no late selection
// event writes a kind elsewhere) and the key help back.
void Pedales::quitterPedale() {
  plat::Control& bloc = v_.app.form.ctl("lstBloc");
  bloc.visible = false;
  bloc.listIndex = -1;
  if (listeCachee_) {
    bloc.items = std::move(listeCachee_->items);
    bloc.r = listeCachee_->r;
    bloc.listIndex = listeCachee_->listIndex;
    bloc.visible = listeCachee_->visible;
    listeCachee_.reset();
  }
  v_.ecran.Decor();
}

// Opens an empty row at LigneCurseur: the rows below move down one (columns
// 1 to 7 and the mark), a gradual change in progress (">") runs through the
// new row, and note-off references to moved rows follow them. Marks,
// DebutPhrases and the bar numbering are the caller's.
void Pedales::Inserer_Tempo() {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  const bool peinture = g.PeintureGrilleEnCours();
  g.setPeintureGrilleEnCours(true);
  const int32_t n = s.NbreLignes;
  // A cursor past the row after the last inserts there.
  const int32_t x = std::clamp<int32_t>(s.LigneCurseur, 1, n + 1);
  s.LigneCurseur = x;
  s.ColonneCurseur = 1;
  s.LigneCourante = x;
  tl::AssurerCapacite(s.table, s.PaliersCapacite, n + 2);
  if (s.MarquesLigne.size() < static_cast<size_t>(n) + 2) s.MarquesLigne.resize(static_cast<size_t>(n) + 2);
  tl::TableGrille& t = s.table;
  // Bubble the empty row n + 1 up to x: each row moves down once, no copy.
  for (int32_t r = n; r >= x; --r) {
    for (int c = 1; c <= 7; ++c) std::swap(t.cell(r + 1, c), t.cell(r, c));
    std::swap(s.MarquesLigne[static_cast<size_t>(r) + 1], s.MarquesLigne[static_cast<size_t>(r)]);
  }
  for (int c = 1; c <= 7; ++c) t.set(x, c, std::string());
  s.MarquesLigne[static_cast<size_t>(x)].clear();
  s.NbreLignes = n + 1;
  t.set(s.NbreLignes, 0, std::to_string(s.NbreLignes));
  if (x <= n) {
    for (int c = 4; c <= 7; ++c)
      if (tl::trim(t.get(x + 1, c)) == ">") t.set(x, c, ">");
    for (int32_t r = x + 1; r <= s.NbreLignes; ++r) {
      const std::string_view fct = tl::trim(t.get(r, 2));
      if (fct.empty() || fct[0] < '0' || fct[0] > '9') continue;
      const int32_t ref = tl::ValInt(fct);
      if (ref >= x) t.set(r, 2, std::to_string(ref + 1));
    }
  }
  g.setPeintureGrilleEnCours(peinture);
}

// Walks the rows up to the track switch at `ligne` keeping, per track, the
// function in force and the one in force where the note examined ends: a
// note of the switched track whose end lies past a change of its function
// is named, and the cursor goes to the row above the switch. Track numbers
// outside 1 to 16 end the check silently.
void Pedales::VerifierToutGesloten(int32_t& ligne) {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  const tl::TableGrille& t = s.table;
  constexpr int32_t kPistes = 16;
  const int32_t z = std::min(ligne, s.NbreLignes);
  auto piste = [](std::string_view texte) { return tl::ValInt(texte); };
  auto changement = [](std::string_view fct) { return !fct.empty() && fct[0] == '#' && fct.find('=') != fct.npos; };

  std::array<std::string, kPistes + 1> courante, finNote;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string& fct = t.get(r, 2);
    if (fct != "FM" && fct != "FA") continue;
    const int32_t p = piste(t.get(r, 1));
    if (p < 1 || p > kPistes) return;
    if (courante[static_cast<size_t>(p)].empty()) courante[static_cast<size_t>(p)] = "#" + std::to_string(p) + "=" + fct;
  }
  finNote = courante;
  const std::string_view fctZ = tl::trim(t.get(z, 2));
  const int32_t n = !fctZ.empty() && fctZ[0] == '#' ? piste(fctZ.substr(1)) : 0;
  if (n < 1 || n > kPistes) return;

  for (int32_t i = 1; i <= z; ++i) {
    const std::string_view fct = tl::trim(t.get(i, 2));
    if (changement(fct)) {
      const int32_t h = piste(fct.substr(1));
      if (h < 1 || h > kPistes) return;
      courante[static_cast<size_t>(h)] = finNote[static_cast<size_t>(h)] = std::string(fct);
      continue;
    }
    const bool noteOn = (fct.substr(0, 2) == "FM" && fct.substr(0, 4) != "FMes") ||
                        (fct.substr(0, 2) == "FA" && fct.substr(0, 4) != "FArm");
    if (!noteOn || piste(t.get(i, 1)) != n) continue;
    finNote[static_cast<size_t>(n)] = courante[static_cast<size_t>(n)];
    for (int32_t j = i + 1; j <= s.NbreLignes; ++j) {
      const std::string_view f = tl::trim(t.get(j, 2));
      if (changement(f)) {
        const int32_t h = piste(f.substr(1));
        if (h < 1 || h > kPistes) return;
        finNote[static_cast<size_t>(h)] = std::string(f);
      } else if (tl::ValInt(f) == i) {
        break;
      }
    }
    if (finNote[static_cast<size_t>(n)] == courante[static_cast<size_t>(n)]) continue;
    const int32_t hauteur = tl::ValInt(t.get(i, 3));
    const std::string texte = a.texts[1120] + nombreSigne(hauteur) + a.texts[1126] + nombreSigne(i) + a.texts[1121] +
                              nombreSigne(z) + "\r\n" + a.texts[1122] + nombreSigne(n) + "\r\n\r\n" + a.texts[1124] +
                              nombreSigne(z) + a.texts[1125];
    a.svc.dialogs.message(texte, plat::Buttons::OK, a.texts[1123]);
    v_.grille.Positionner(z - 1);
    v_.grille.ports().window->Situation(s.LigneCurseur);
    return;
  }
}

}  // namespace velocities
