#include "grid/WorkGrid.h"

#include "app/App.h"

namespace grid {

void AnneauAnnuler::creer(int nbreColonnes) {
  colonnes = nbreColonnes;
  for (auto& s : instantanes) s = Instantane{};
  LigneParInstantane.fill(0);
}

WorkGrid::WorkGrid(app::App& app) : app_(app) { brancherEvenements(); }

void WorkGrid::brancherEvenements() {}

long WorkGrid::fgi(long r, long c) const { return c + static_cast<long>(app_.song.NbreColonnes) * r; }

void WorkGrid::Positionner(int32_t& row) { (void)row; }
void WorkGrid::CellEntieresFg2_7800() {}
void WorkGrid::CellEntieresFg2_05() {}
void WorkGrid::CompterNLignesFg2() {}
bool WorkGrid::partitionVisible() const { return false; }
int32_t WorkGrid::ligneAffichee(int g) const { (void)g; return 0; }
void WorkGrid::placerRow(int r) { (void)r; }
void WorkGrid::placerCol(int c) { (void)c; }
void WorkGrid::placerRowSel(int r) { (void)r; }
void WorkGrid::placerTopRow(int r) { (void)r; }
void WorkGrid::miseEnPlaceDepart() {}
void WorkGrid::preparerGrille(int nbreColonnes) { (void)nbreColonnes; }
void WorkGrid::EnterCell(int) {}
void WorkGrid::LeaveCell(int) {}
void WorkGrid::SelChange(int) {}
void WorkGrid::Click(int) {}
void WorkGrid::MouseUp(int, int, int, int, int) {}
void WorkGrid::GotFocus(int) {}
void WorkGrid::afficherCompteurs() {}
void WorkGrid::Descendre() {}
void WorkGrid::Inserer() {}
void WorkGrid::RougePaint() {}
void WorkGrid::EffacerRougePaint() {}
void WorkGrid::MettreSelectionEnBleu() {}
void WorkGrid::RougeBlocNotesClear() {}
void WorkGrid::EffacerRouge() {}
void WorkGrid::MarquerLigneVerte() {}
void WorkGrid::creerAnneau(int nbreColonnes) { anneau.creer(nbreColonnes); }
void WorkGrid::reinitialiserAnnuler() {}
bool WorkGrid::instantaneDu() const { return false; }
void WorkGrid::prendreInstantane() {}
void WorkGrid::mnuArriere_Click() {}
void WorkGrid::mnuAvant_Click() {}
void WorkGrid::NoteString(int32_t& note, std::string& label) { (void)note; (void)label; }
int32_t WorkGrid::NbreNote() const { return 0; }

}  // namespace grid
