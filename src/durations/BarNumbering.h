// Bar numbering of the song table: every track's bar lines numbered, one
// label per bar position decided by a majority vote over the tracks, the
// reference track and the bar count shown to the user. The labels and the
// bar index live here, in one place; the other parts read them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "context/Screens.h"
#include "common/InsertionLigne.h"
#include "common/Song.h"

namespace durations {

// EtatDurees while the table comes from a MIDI file without bar lines.
inline constexpr int kEtatDureesSansBarres = 51;

// What the numbering reads of the program's state besides the song.
struct Contexte {
  int EcranCourant = app::EcranDurees;
  int EtatDurees = 0;
  bool PartitionChargee = false;
};

// Opens an empty row at `ligne` the way the work grid's row insertion does.
using tl::insererLigneVide;

// What the numbering asks of the work grid. The defaults work on the song
// alone: the row insertion above, and nothing to repaint or move.
class GrillePort {
 public:
  virtual ~GrillePort() = default;
  // Opens an empty row at s.LigneCurseur.
  virtual void Inserer(tl::Song& s) { insererLigneVide(s, s.LigneCurseur); }
  virtual void EffacerRougePaint() {}
  virtual void Positionner(int32_t& ligne) { (void)ligne; }
  virtual void PeintureGrilleEnCours(bool enCours) { (void)enCours; }
};

// One entry of the bar index.
struct EntreeBarre {
  // The row of the bar line or track start; negated for a bar not counted.
  int32_t ligne = 0;
  // Track start: minus the track's ordinal. Bar line: its number in its
  // track (durations layout) or its ordinal in the table (velocities).
  // Phrase start (velocities): minus the phrase's ordinal.
  int32_t numero = 0;
  // Durations layout: 0 track start, 1 counted, 2 restart, 3 not counted,
  // negated for a cadence. Velocities layout: 1 restart, 0 other.
  int32_t genre = 0;
  bool operator==(const EntreeBarre&) const = default;
};

// Where a table row stands among the bar lines of its track.
struct PositionMesure {
  int32_t ligneBarre = 0;  // the bar line at or above the row; 0 none
  int32_t piste = 0;       // the track's ordinal (0 before the first "P")
  int32_t ordinal = 0;     // that bar line's place among its track's bar lines, from 1
};

class BarNumbering {
 public:
  // Labels, from 1: of every bar position (majority vote) and of the counted
  // bars of the reference track. Written by the count and the vote; the
  // other parts only read them.
  std::vector<std::string> NomsMesuresPartition, NomsMesures;
  int32_t DerniereBarre = 0;          // row of the last bar line of any kind
  int32_t DerniereMesureComptee = 0;  // bar positions labelled by the last vote

  // The bar index as the last numbering left it, by row (the entries
  // 1..NbreIndexBarres of the original are 0..size()-1 here), with the moves
  // of rows it follows written in.
  const std::vector<EntreeBarre>& indexBarres();
  int32_t NbreIndexBarres() const { return static_cast<int32_t>(IndexBarres.size()); }

  // Numbers the table of the current screen (durations or velocities; other
  // screens: nothing). On the durations screen a track that holds a note, a
  // rest or a warning but no bar line before it gets one, through
  // `grille.Inserer`, and the cursor stays on its content row.
  // A count on the durations screen after another reads only the rows
  // written or moved in between (the table's journal) when the bar lines
  // keep their kinds and order and no track start is touched: the vote is
  // then the same, and only the bar lines read again get their labels. Any
  // other change, or a journal that cannot tell, reads the whole table.
  void Comptage(tl::Song& s, const Contexte& c, GrillePort& grille);
  void Comptage(tl::Song& s, const Contexte& c);

  // The majority vote over the index, with the origin "Ecouter", "Velo" or
  // "". "Velo" writes no label but marks the bar events of `TypeEvenement`
  // (the merged event list's codes, from 1) as the tracks' majority marks
  // them; every other origin writes NomsMesuresPartition.
  void BarreMesMajorite(std::string_view origine, const tl::Song& s, const Contexte& c,
                        std::vector<std::string>* TypeEvenement = nullptr);

  // Refills NomsMesures from the reference track (only while no score is loaded).
  void ChercherMesSansPointInterro(const tl::Song& s, bool PartitionChargee);

  // The bar count shown to the user: on the durations screens the label of
  // the reference track's last bar line ("12 / 12"), choosing the reference
  // track first while it is 0; on the velocities screen the label of the last
  // counted bar; "" elsewhere.
  std::string NbreMesures(tl::Song& s, int EcranCourant) const;

  // The track with the most bar lines (the first on equal counts); 0 when no
  // track has one.
  static int32_t choisirPisteReference(const tl::Song& s);

  // The label of bar `mesure` (from 1) as the other parts name bars: from
  // NomsMesuresPartition with a score loaded, else from NomsMesures; "" when
  // there is none.
  const std::string& nomMesure(int32_t mesure, bool PartitionChargee) const;

  // The bar line at or above `ligne` in its track, from the index of the last
  // numbering on the durations screen (no table scan).
  PositionMesure mesureDeLigne(int32_t ligne) const;

  // Counts on the durations screen that read the whole table so far (for
  // tests and benchmarks).
  int64_t comptagesComplets() const { return comptagesComplets_; }

 private:
  std::vector<EntreeBarre> IndexBarres;
  std::vector<size_t> debutsPistes_;  // positions of the track starts in IndexBarres
  // What the last count on the durations screen found, for the next
  // count to start from; valide is cleared by anything else that writes the
  // index or the labels.
  struct Suivi {
    bool valide = false;
    tl::TableGrille::Mark marque;  // the table just after the count
    int EtatDurees = 0;
    bool PartitionChargee = false;
    int32_t lignes = 0, pisteReference = 0;
    int32_t mesuresVotees = 0;   // the vote's last bar position
    int32_t nomsReference = -1;  // labels read from the reference track; -1: none
  };
  Suivi suivi_;
  // A move of the rest of a list by rows not yet written into its entries:
  // from position `depuis` on, the rows lie `delta` further.
  struct Attente {
    size_t depuis = 0;
    int32_t delta = 0;
    bool active() const { return delta != 0; }
    int32_t de(size_t k) const { return k >= depuis ? delta : 0; }
  };
  Attente attenteIndex_, attenteNoms_;  // of IndexBarres, of lignesNoms_
  int32_t atypiques_ = 0;             // rows of the last count that atypique() flags
  std::vector<int32_t> lignesNoms_;   // the rows NomsMesures was read from, in order
  int64_t comptagesComplets_ = 0;
  // The count from the changes since suivi_; false when it cannot be done
  // that way (the index may then be part moved: the whole count rebuilds it).
  bool comptageSuivi(tl::Song& s, const Contexte& c);
  int32_t lireNomsReference(const tl::Song& s, bool PartitionChargee);
  void comptageDurees(tl::Song& s, const Contexte& c, GrillePort& grille);
  void comptageVelocites(tl::Song& s, GrillePort& grille);
  void ajouter(int32_t ligne, int32_t numero, int32_t genre);
};

}  // namespace durations
