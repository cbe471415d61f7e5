// Spoken note names and signals from the voice file.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace app { class Context; }

namespace midi {

// A slice of the voice file, in ms from its start.
struct Segment {
  int debut = 0, fin = 0;
  bool operator==(const Segment&) const = default;
};

// The items of the voice file.
enum class ItemVoix {
  Do, Re, Mi, Fa, Sol, La, Si,
  LettreA, LettreB, LettreC, LettreD, LettreE, LettreF, LettreG,
  Silence, ErreurPiano, Mesure, Armure, Piste, FinMorceau, Colonne3,
  Avertissement, SignalBemol, SignalCourt, SignalLong, SignalSecond,
  Nombre
};

// Where each item lies in the voice file, by language (0 French, 1 Dutch,
// 2 English). The positions are fixed: the file is made to match them.
inline constexpr std::array<std::array<Segment, 3>, static_cast<size_t>(ItemVoix::Nombre)> kSegmentsVoix = {{
    {{{1556, 1988}, {1556, 1988}, {1556, 1988}}},      // Do
    {{{2178, 2559}, {2178, 2559}, {2178, 2559}}},      // Re
    {{{2792, 3110}, {2792, 3110}, {2792, 3110}}},      // Mi
    {{{3457, 3690}, {3457, 3690}, {3457, 3690}}},      // Fa
    {{{3981, 4402}, {3981, 4402}, {3981, 4402}}},      // Sol
    {{{4671, 4997}, {4671, 4997}, {4671, 4997}}},      // La
    {{{5187, 5579}, {5187, 5579}, {5187, 5579}}},      // Si
    {{{5948, 6279}, {5948, 6279}, {11137, 11493}}},    // A
    {{{6535, 6896}, {6535, 6896}, {11725, 12111}}},    // B
    {{{7097, 7556}, {7097, 7556}, {12252, 12649}}},    // C
    {{{7795, 8211}, {7795, 8211}, {12823, 13244}}},    // D
    {{{8477, 8836}, {8477, 8836}, {13456, 13763}}},    // E
    {{{9081, 9415}, {9081, 9415}, {14048, 14377}}},    // F
    {{{9678, 10149}, {10352, 10828}, {14637, 15031}}}, // G
    {{{19460, 19800}, {19460, 19800}, {19460, 19800}}},  // rest
    {{{16956, 17664}, {17674, 18366}, {18366, 19167}}},  // pianist's error mark
    {{{20000, 20296}, {20000, 20296}, {20000, 20296}}},  // time signature
    {{{20576, 20875}, {20576, 20875}, {21171, 21571}}},  // key signature
    {{{21701, 22982}, {23110, 24409}, {24543, 25807}}},  // track start
    {{{25941, 26479}, {26602, 27199}, {27219, 27757}}},  // end of the song
    {{{29807, 32105}, {32569, 34891}, {35166, 37792}}},  // notice about column 3
    {{{361, 1119}, {361, 1119}, {361, 1119}}},           // warning
    {{{15000, 16000}, {15000, 16000}, {15000, 16000}}},  // sharp/flat signal
    {{{28158, 28351}, {28158, 28351}, {28158, 28351}}},  // short signal
    {{{28158, 28707}, {28158, 28707}, {28158, 28707}}},  // long signal
    {{{28702, 29070}, {28702, 29070}, {28702, 29070}}},  // second signal
}};

// The segment of an item in a language (a language out of range reads as French).
constexpr Segment segmentVoix(ItemVoix item, int langue) {
  return kSegmentsVoix[static_cast<size_t>(item)][langue >= 0 && langue <= 2 ? static_cast<size_t>(langue) : 0];
}

// Codes that callers pass to Sonner in place of a row.
namespace code_voix {
constexpr int32_t Colonne3 = 31416;
constexpr int32_t AvertissementPiano = -218;
constexpr int32_t SignalLong = -333000333;
constexpr int32_t SignalSecond = -333000777;
constexpr int32_t Avertissement = -444000888;
constexpr int32_t SignalCourt = -555000999;
}  // namespace code_voix

class Voice {
 public:
  explicit Voice(app::Context& app) : app_(app) {}

  static constexpr const char* kFichierVoix = "Zovivazi.wav";

  bool ToutMuet = false;
  bool BemolMuet = true;
  int32_t LigneAnnoncee = 1;
  bool AnnonceFaite = false;
  bool SignalASonner = false;
  int32_t EtatTotalMesure = 0;  // bar-total check of the durations screen
  bool FocusGrille = true;

  // Opens the voice file of the program folder (start-up).
  void ouvrir();
  void fermer();
  // Speaks a row of the song table or plays a signal (codes of the callers).
  void Sonner(int32_t valeur);
  // Completion of a play: speaks the cursor row when it moved meanwhile.
  void Done();
  // Speaks a pitch picked on the mouse-entry screen, named with letters or
  // solfège, flats or sharps, as the grid names notes. A name the voice file
  // does not hold is not spoken.
  void SonnerHauteur(int32_t hauteur, bool lettres, bool bemols);
  // The mute menus.
  void mnuBemolMuet();
  void mnuToutMuet();
  void mnuSonore();

 private:
  // The text a row speaks on the current screen ("" when it has none).
  std::string texteLigne(int32_t ligne) const;
  // Plays a segment now, waiting until it is over.
  void jouer(Segment s);
  // The warning when the bar just completed adds up wrongly, then the
  // short signal when one is asked for.
  void avertirDabord();
  void etatMenus(bool bemolActif, bool toutActif, bool sonoreActif);

  app::Context& app_;
  // Pitches of the mouse-entry screen
  bool nomsLettres_ = true, nomsBemols_ = false;
};

}  // namespace midi
