// Damaged work files opened from the File menu, as the program is wired:
// each format cut short, empty, or of another kind is refused with the
// message's first line, the reason its reader found and that the work in
// hand has not changed; the song, the grid, the entry or the recording in
// hand and the file's name stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "durations/FichierDurees.h"
#include "pitch/FichierKey.h"
#include "support/TestApp.h"
#include "velocities/FichierWek.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestApp;

std::string lignes(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& i : v) s += i + "\r\n";
  return s;
}

// A *.Wek of a bar row and three notes, plain: the tempo, the title, the
// author, the score block, one route entry and its end (items 1 to 8), then
// eight items a row.
velocities::FichierWek valse() {
  velocities::FichierWek f;
  f.TempoGeneral = 120;
  f.TitreChanson = "Valse";
  f.ListeParcours = {"1"};
  velocities::LigneWek barre;
  barre.colonnes = {"1", "F1E", "", "", "720", "0", "0"};
  f.lignes.push_back(barre);
  for (const char* note : {"C4", "E4", "G4"}) {
    velocities::LigneWek l;
    l.colonnes = {"1", "FM", note, "0", "240", "64", "120"};
    f.lignes.push_back(l);
  }
  return f;
}
std::string wekExemple() { return velocities::ecrireWek(valse(), ""); }

// The same as another scrambler leaves it: every item but the tempo shifted
// by two and written backwards, behind marker words of its own.
std::string wekBrouilleAutrement() {
  velocities::FichierWek f = valse();
  f.TitreChanson = "MotsAutres" + f.TitreChanson;
  const std::string clair = velocities::ecrireWek(f, "");
  std::string o;
  for (size_t debut = 0, fin; (fin = clair.find("\r\n", debut)) != std::string::npos; debut = fin + 2) {
    std::string item = clair.substr(debut, fin - debut);
    if (debut > 0) {
      std::string dedans(item.rbegin() + 1, item.rend() - 1);
      for (char& c : dedans) c = static_cast<char>(static_cast<unsigned char>(c) + 2);
      item = "\"" + dedans + "\"";
    }
    o += item + "\r\n";
  }
  return o;
}

// A *.Key of five rows: its four counts, then six numbers a row.
std::string keyExemple() {
  std::string o = lignes({"1", "2", "5", "5"});
  for (const char* l : {"-11\r\n0\r\n0\r\n0\r\n1\r\n1\r\n", "-44\r\n1\r\n0\r\n0\r\n0\r\n0\r\n",
                        "66\r\n0\r\n0\r\n0\r\n0\r\n0\r\n", "67\r\n0\r\n0\r\n0\r\n0\r\n0\r\n",
                        "-22\r\n0\r\n0\r\n0\r\n2\r\n1\r\n"})
    o += l;
  return o + lignes({"0", "\"FichierSco\"", "\"Sonate\"", "\"FinFichierSco\""});
}

// A *.Pia of one track of three notes with its extreme notes and marks.
const std::string kPia = lignes({"37273728", "\"Sonate\"", "25125169", "23", "106", "2", "60", "-60", "64", "-64",
                                 "67", "-67", "-31200", "-31200", "-554432", "\"\"", "-1", "0", "1", "0", "-282828"});

// The first bytes of a picture: a nul at byte 8.
const std::string kBinaire("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20);

// What is in hand, as one text: the song's rows, the grid's cells, the
// computer-keyboard entry, the piano recording and the file's name.
std::string enMain(app::App& a) {
  std::string s = "rows " + std::to_string(a.song.NbreLignes) + "\n";
  for (int32_t r = 0; r <= a.song.NbreLignes + 1; ++r) {
    for (int c = 0; c < a.song.table.columns(); ++c) s += a.song.table.get(r, c) + "|";
    s += "\n";
  }
  const plat::GridControl& g = a.grid.Fg2(0);
  for (int r = 0; r < g.Rows(); ++r)
    for (int c = 0; c < g.Cols(); ++c) s += g.TextMatrix(r, c) + "|";
  s += "\nkey " + std::to_string(a.etatKeyPC.NbreEntreesKeyPC) + ":";
  for (int32_t v : a.etatKeyPC.entrees.HauteurEvenement) s += std::to_string(v) + ",";
  s += "\npiano " + std::to_string(a.etatPiano.NbrePistes) + ":";
  for (size_t p = 1; p < a.etatPiano.enr.CodesPiste.size(); ++p) {
    s += std::to_string(p) + "=";
    for (int16_t code : a.etatPiano.enr.CodesPiste[p]) s += std::to_string(code) + ",";
  }
  return s + "\nfile " + a.DossierFichier + a.NomFichier + " " + a.form.caption + (a.song.Modifie ? " changed" : "");
}

struct Format {
  const char* nom;
  int tache;          // the start-screen task that leads to the screen
  const char* menu;   // File menu entry
  const char* nomFichier;
  std::string bon;    // a whole file, opened first
  bool deuxBlancs;    // the first line: entry 66, two blanks and the path
};

// A damaged file and the reason its refusal gives.
struct Degat {
  const char* nom;
  std::string octets;
  std::string raison;
};

// On the screen of the format's task, with a whole file of the format in
// hand, each damaged file opened through the File menu is refused with one
// message (entry 66, the path, the reason, that the work in hand has not
// changed) and leaves everything in hand as it was.
void refuseEtGarde(const Format& f, const std::vector<Degat>& degats) {
  SCOPED_TRACE(f.nom);
  TestApp t;
  app::App& a = *t;
  t.startUp();
  a.cmdBoutonClick(0);  // the start screen
  a.cmdBoutonClick(f.tache);
  // The work in hand: a whole file of the format.
  const fs::path bon = t.dir.path() / "home" / (std::string("bon") + fs::path(f.nomFichier).extension().string());
  std::ofstream(bon, std::ios::binary) << f.bon;
  t.dialogs.shown.clear();
  t.dialogs.openSaveAnswers.push_back(bon.string());
  a.menuClick(f.menu);
  ASSERT_TRUE(t.dialogs.messages().empty()) << t.dialogs.messages()[0];
  const std::string avant = enMain(a);

  for (const Degat& d : degats) {
    SCOPED_TRACE(d.nom);
    const fs::path abime = t.dir.path() / "home" / f.nomFichier;
    std::ofstream(abime, std::ios::binary | std::ios::trunc) << d.octets;
    t.dialogs.shown.clear();
    t.dialogs.openSaveAnswers.push_back(abime.string());
    a.menuClick(f.menu);
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.dialogs.messages()[0], a.texts[66] + (f.deuxBlancs ? "  " : "") + abime.string() + "\r\n" + d.raison +
                                           "\r\nLe travail en cours n'a pas changé.");
    EXPECT_EQ(enMain(a), avant);
  }
}

const Format kDurees{"durations", 7, "mnuOuvrirDur", "abime.Dur", "", true};
const Format kVelocites{"velocities", 11, "mnuOuvrirWik", "abime.Wek", "", false};
const Format kClavier{"computer keyboard", 5, "mnuOuvrirKeyPC", "abime.Key", "", false};

Format avec(Format f, std::string bon) {
  f.bon = std::move(bon);
  return f;
}

}  // namespace

TEST(FichiersAbimes, EachFormatSaysWhatIsWrongAndKeepsTheWorkInHand) {
  const std::string dur = [] {
    std::ifstream in(fs::path(TRELLUDIO_FIXTURES_DIR) / "durees.Dur", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  // Cut after the duration of the sixth row, "71 - B5" (item 53).
  const std::string durCoupe = dur.substr(0, dur.find("\"71 - B5\"\r\n\"240\"\r\n") + 18);
  const std::string wek = wekExemple();
  // Cut after the third item of the second row (item 19).
  std::string wekCoupe = wek;
  {
    size_t p = 0;
    for (int i = 0; i < 19; ++i) p = wekCoupe.find("\r\n", p) + 2;
    wekCoupe.resize(p);
  }
  const std::string key = keyExemple();
  // Cut after the pitch of the fourth row (item 23).
  const std::string keyCoupe = key.substr(0, key.find("67\r\n") + 4);
  // Cut inside the codes, after the second one (item 8).
  const std::string piaCoupe = kPia.substr(0, kPia.find("64\r\n"));

  struct Cas {
    Format format;
    std::string coupe;     // the whole file cut short
    std::string coupeDit;  // the reason of the cut file
  };
  const std::vector<Cas> cas = {
      {avec(kDurees, dur), durCoupe, "Le fichier est incomplet : il s'arrête à l'élément 54, ligne 6 du tableau."},
      {avec(kVelocites, wek), wekCoupe, "Le fichier est incomplet : il s'arrête à l'élément 20, ligne 2 du tableau."},
      {avec(kClavier, key), keyCoupe, "Le fichier est incomplet : il s'arrête à l'élément 24, ligne 4 du tableau."},
      {{"piano", 1, "mnuOuvrirPit", "abime.Pia", kPia, false}, piaCoupe,
       "Le fichier est incomplet : il s'arrête à l'élément 9."},
  };
  for (const Cas& c : cas)
    refuseEtGarde(c.format, {{"cut short", c.coupe, c.coupeDit},
                             {"empty", "", "Le fichier est vide."},
                             {"binary", kBinaire, "Ce fichier n'est pas un fichier texte (octet 8)."}});
}

// A whole *.Wek scrambled by another scrambler than this program's, and a
// *.Key whose header holds what no screen holds, are refused as such.
TEST(FichiersAbimes, AFileThisVersionDidNotWriteOrAHeaderNoScreenHoldsIsRefused) {
  refuseEtGarde(avec(kVelocites, wekExemple()),
                {{"scrambled otherwise", wekBrouilleAutrement(),
                  "Ce fichier n'a pas été écrit par cette version de Trelludio : il est brouillé autrement, ou d'un "
                  "autre genre."}});

  const std::string key = keyExemple();
  // An item of the header (track, bar, row in hand, rows) or the octave row
  // replaced.
  auto avecEntete = [&](size_t element, const std::string& valeur) {
    std::string o = key;
    size_t debut = 0;
    for (size_t i = 1; i < element; ++i) debut = o.find("\r\n", debut) + 2;
    return o.replace(debut, o.find("\r\n", debut) - debut, valeur);
  };
  auto abime = [](size_t element) {
    return "Le fichier est abîmé : l'élément " + std::to_string(element) + " n'est pas ce qui doit s'y trouver.";
  };
  constexpr size_t kOctave = 4 + 6 * 5 + 1;
  // More rows than an entry holds (rows 1 to 33000), each row whole.
  auto rangees = [](int32_t n) {
    std::string o = lignes({"1", "2", std::to_string(n), std::to_string(n), "-11", "0", "0", "0", "1", "1"});
    for (int32_t r = 2; r <= n; ++r) o += "-33\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    return o + lignes({"0", "\"FichierSco\"", "\"Sonate\"", "\"FinFichierSco\""});
  };
  refuseEtGarde(avec(kClavier, key), {{"the largest 32-bit track", avecEntete(1, "2147483647"), abime(1)},
                                      {"a negative track", avecEntete(1, "-5"), abime(1)},
                                      {"a bar past 16 bits", avecEntete(2, "40000"), abime(2)},
                                      {"an octave row below 0", avecEntete(kOctave, "-2"), abime(kOctave)},
                                      {"33001 rows", rangees(33001), abime(4)},
                                      {"40000 rows", rangees(40000), abime(4)},
                                      {"200000 rows", rangees(200000), abime(4)}});
}
