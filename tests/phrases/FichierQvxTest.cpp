// The performance file's content, read back by the test reader: quoting and
// line ends, line order, row lines, header, counts, bounds, route,
// instrumentation pieces, origin marks; the ordering of marker rows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/Song.h"
#include "phrases/FichierQvx.h"
#include "support/LecteurQvx.h"
#include "velocities/Brouilleur.h"

using testing_support::LectureQvx;
using testing_support::lireQvx;

namespace {

using Rangee = std::array<std::string, 7>;

struct Chanson {
  tl::Song s;
  std::vector<int16_t> velo;
  std::vector<int32_t> duree;
  std::string instrumentation;
  bool etoile = false;

  explicit Chanson(const std::vector<Rangee>& rows) {
    s.table.create(static_cast<int>(rows.size()) + 10, 8);
    int32_t r = 0;
    for (const Rangee& l : rows) {
      ++r;
      s.table.set(r, 0, std::to_string(r));
      for (int c = 1; c <= 7; ++c) s.table.set(r, c, l[static_cast<size_t>(c - 1)]);
    }
    s.NbreLignes = r;
    s.MarquesLigne.assign(static_cast<size_t>(r) + 2, "");
    // Output values as the command would give them at tempo 120.
    velo.assign(static_cast<size_t>(r) + 201, 0);
    duree.assign(static_cast<size_t>(r) + 201, 0);
    for (int32_t i = 1; i <= r; ++i) {
      const std::string& f = s.table.get(i, 2);
      if (f == "FM" || f == "FM+" || f == "FA" || f == "FA+" || f == "FA-") velo[static_cast<size_t>(i)] = 80;
      if (f != "FMes") duree[static_cast<size_t>(i)] = std::max(0, std::atoi(s.table.get(i, 5).c_str()));
    }
    s.ListeParcours.assign(3, "");
    s.DebutPhrases.assign(3, 0);
  }
  void route(const std::vector<std::pair<std::string, int32_t>>& entrees) {
    s.ListeParcours.assign(entrees.size() + 1, "");
    s.DebutPhrases.assign(entrees.size() + 1, 0);
    for (size_t k = 0; k < entrees.size(); ++k) {
      s.ListeParcours[k + 1] = entrees[k].first;
      s.DebutPhrases[k + 1] = entrees[k].second;
    }
    s.NbreParcours = static_cast<int>(entrees.size());
  }
  std::string octets() const {
    phrases::ContenuQvx c;
    c.song = &s;
    c.VeloSortie = &velo;
    c.DureeCalculee = &duree;
    c.Instrumentation = instrumentation;
    c.ParcoursEtoile = etoile;
    return phrases::ecrireQvx(c, "49576");
  }
  LectureQvx lire() const { return lireQvx(octets()); }
};

// One 3/4 bar of a melody and an accompaniment, with every kind of row.
const std::vector<Rangee> kTable = {
    {"1", "F1E", "1", "", "", "", ""},         // 1
    {"1", "FMes", "", "3", "4", "", ""},       // 2
    {"1", "FArm", "", "#2", "", "", ""},       // 3
    {"1", "FM", "60", "0", "0", "80", "120"},  // 4
    {"2", "FA", "48", "0", "480", "", ""},     // 5
    {"2", "5", "48", "", "0", "", ""},         // 6: note-off of 5
    {"1", "4", "60", "", "240", "", ""},       // 7: note-off of 4
    {"1", "FR", "", "", "", "", ""},           // 8
    {"1", "FM+", "67", "", "240", "", ""},     // 9
    {"1", "Ped", "2", "", "", "", ""},         // 10
    {"1", "Ped*", "2", "", "", "", ""},        // 11
    {"1", "FI", "dolce", "", "", "", ""},      // 12
    {"1", "FLonB1", "", "", "", "", ""},       // 13
    {"1", "FArm", "", "b1", "", "", ""},       // 14
    {"1", "FArm", "", "#2", "", "", ""},       // 15
    {"", "", "", "", "120", "", ""},           // 16
    {"2", "FA-", "50", "3", "120", "", ""},    // 17
    {"1", "F1E!!", "2", "", "", "", ""},       // 18
    {"1", "fs", "", "", "", "", ""},           // 19
    {"1", "FM", "62", "", "480", "", ""},      // 20
};

TEST(FichierQvx, EveryLineQuotedWithCrLfAndScrambledFromTheThird) {
  Chanson c(kTable);
  c.s.TitreChanson = "Sonate";
  c.s.AuteurChanson = "Anonyme";
  c.route({{"1", 1}, {"2", 8}});
  const std::string o = c.octets();
  const LectureQvx q = lireQvx(o);
  EXPECT_TRUE(q.guillemetsEtCrLf);
  EXPECT_TRUE(q.brouille);
  // The plain lines stand as typed; the scrambled ones do not.
  EXPECT_EQ(o.substr(0, 19), "\"Sonate+=\"\r\n\"Anonym");
  EXPECT_EQ(o.find("FinDesNotes"), std::string::npos);
  EXPECT_EQ(q.lignes[0], "Sonate+=");
  EXPECT_EQ(q.auteur, "Anonyme");
}

TEST(FichierQvx, LinesInTheirOrderWithCountsBoundsAndRoute) {
  Chanson c(kTable);
  c.s.TitreChanson = "Sonate";
  c.instrumentation = "1 chant - 2p";
  c.route({{"1", 0}, {"2@3", 8}, {"1", 0}});
  const LectureQvx q = c.lire();
  ASSERT_TRUE(q.brouille);
  EXPECT_EQ(q.titre, "Sonate");
  EXPECT_EQ(q.instrumentation, "1 chant - 2p");
  EXPECT_EQ(q.lignes[2].substr(0, 10), velocities::kMotsMarqueurs);
  EXPECT_EQ(q.NbreLignes, 20);
  // Entry 1 (phrase 1) runs to phrase 2's start: rows 0..8; entry 2 to the
  // end: rows 8..20; entry 3 as entry 1.
  EXPECT_EQ(q.lignesParcours, 9 + 13 + 9);
  EXPECT_EQ(q.bornes, "80 81 80 81         ");
  EXPECT_EQ(q.lignes[5], "0");
  EXPECT_EQ(q.parcours, (std::vector<std::string>{"1", "2@3", "1"}));
  EXPECT_EQ(q.finParcours, "FinDePRM");
  EXPECT_EQ(q.entete, (std::vector<std::string>{"0 FR                ", "0 FM   60 64 120    ",
                                                "0 FM   67 64 120    ", "0 FArm    2         ",
                                                "0 FArm    -1        ", "0 FR                "}));
  EXPECT_EQ(q.fin, (std::vector<std::string>{"FinDesNotes", "DebutDeNumMes", "FinDeNumMes", "DebutMultiPiste",
                                             "1 cha", "nt - ", "2p", "FinMultiPiste"}));
  EXPECT_EQ(q.instrumentationPieces, (std::vector<std::string>{"1 cha", "nt - ", "2p"}));
}

TEST(FichierQvx, RowLinesOfEveryKind) {
  Chanson c(kTable);
  c.route({{"1", 1}});
  const LectureQvx q = c.lire();
  const std::vector<std::string> attendu = {
      "1 F1E  1  ",            "1 FMes    3  4      ", "1 FArm    2         ", "1 FM   60 80 0      ",
      "2 FA   48 80 1000   ",  "2 FAn  48 64 0      ", "1 FMn  60 64 500    ", "1 FR                ",
      "1 FM+  67 80 500    ",  "1 Ped  2  127       ", "1 Ped* 2  0         ", "1 FI   dolce",
      "1 LonB1" + std::string(13, ' '), "1 FArm    -1        ", "1 FArm    2         ", "0" + std::string(12, ' ') + "250    ",
      "2 FA-  50 80 250    ",  "1 F1E  2  ",            "1 fs                ", "1 FM   62 80 1000   "};
  EXPECT_EQ(q.rangees, attendu);
  for (const std::string& l : q.rangees) {
    if (l.substr(2, 3) != "F1E" && l.substr(2, 2) != "FI") {
      EXPECT_EQ(l.size(), 20u) << l;
    }
  }
}

TEST(FichierQvx, TableEdges) {
  // Row 1 coded FR: the header's FR stands for it; no key signature: one
  // line with velocity 0; a starred route.
  Chanson c({{"1", "FR", "", "", "", "", ""}, {"1", "FM", "64", "", "240", "", ""}});
  c.etoile = true;
  c.route({{"1", 1}});
  const LectureQvx q = c.lire();
  EXPECT_EQ(q.finParcours, "FinDePRM*");
  EXPECT_EQ(q.entete[3], "0 FArm    0         ");
  EXPECT_EQ(q.entete.size(), 5u);
  EXPECT_EQ(q.rangees, (std::vector<std::string>{"1 FM   64 80 500    "}));
  // An empty instrumentation writes no piece.
  EXPECT_TRUE(q.instrumentationPieces.empty());
  // Without notes the melody range is 127..1.
  Chanson vide({{"1", "F1E", "1", "", "", "", ""}});
  vide.route({{"1", 1}});
  const LectureQvx v = vide.lire();
  EXPECT_EQ(v.entete[1], "0 FM   12764 120    ");
  EXPECT_EQ(v.entete[2], "0 FM   1  64 120    ");
}

TEST(FichierQvx, RouteRowCountOfZeroIsTheRowCount) {
  Chanson c(kTable);
  c.route({{"1", 0}});
  c.s.DebutPhrases[1] = 21;  // beyond the table: no rows
  EXPECT_EQ(phrases::compteLignesParcours(c.s), 20);
}

TEST(FichierQvx, OriginMarksOnUnusedPitchesAtAQuarterAThirdAndAHalf) {
  // 240 rows: the pairs come before rows 61, 81 and 121; pitch 120 is used.
  std::vector<Rangee> rows;
  for (int i = 1; i <= 240; ++i) {
    if (i % 20 == 1) rows.push_back({"1", "F1E", std::to_string(i / 20 + 1), "", "", "", ""});
    else rows.push_back({"1", "FM", i == 2 ? "120" : "60", "", "240", "", ""});
  }
  Chanson c(rows);
  c.route({{"1", 1}});
  const LectureQvx q = c.lire();
  ASSERT_EQ(q.marques.size(), 6u);
  // Rows 61, 81 and 121 are bar lines: each pair waits for the next row.
  EXPECT_EQ(q.rangAvantMarque, (std::vector<size_t>{61, 61, 81, 81, 121, 121}));
  EXPECT_EQ(q.marques[0], "0 FMn  1190  0      ");
  EXPECT_EQ(q.marques[1], "0 FAn  1190  0      ");
  EXPECT_EQ(q.marques[2], "0 FMn  1180  0      ");
  EXPECT_EQ(q.marques[4], "0 FMn  1170  0      ");
  EXPECT_EQ(q.rangees.size(), 240u);

  // A small table: one pair per row at most.
  Chanson petite({{"1", "FM", "60", "", "240", "", ""},
                  {"1", "FM", "62", "", "240", "", ""},
                  {"1", "FM", "64", "", "240", "", ""},
                  {"1", "FM", "65", "", "240", "", ""}});
  petite.route({{"1", 1}});
  const LectureQvx p = petite.lire();
  EXPECT_EQ(p.rangAvantMarque, (std::vector<size_t>{1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(p.marques[0], "0 FMn  1200  0      ");
}

TEST(FichierQvx, AuthorCutAndQuotesKeptOutOfThePlainLines) {
  Chanson c(kTable);
  c.s.AuteurChanson = std::string(226, 'a') + "  b";
  c.s.TitreChanson = "Air \"x\"";
  c.route({{"1", 1}});
  const LectureQvx q = c.lire();
  EXPECT_TRUE(q.guillemetsEtCrLf);
  EXPECT_EQ(q.auteur, std::string(226, 'a'));
  EXPECT_EQ(q.titre, "Air 'x'");
}

TEST(FichierQvx, PhraseStartComesBeforeTheBarLineTimeAndKeySignatureOfItsInstant) {
  // A note of duration 0, then bar line, time and key signatures, a note-on
  // its note-off refers to, the phrase start, and the next note.
  Chanson c({{"1", "F1E", "1", "", "", "", ""},
             {"1", "FM", "60", "", "0", "", ""},
             {"1", "F1E", "2", "", "", "", ""},
             {"1", "FMes", "", "3", "4", "", ""},
             {"1", "FArm", "", "#1", "", "", ""},
             {"2", "FA", "48", "", "0", "", ""},
             {"1", "FR", "", "", "", "", ""},
             {"1", "FM", "62", "", "240", "", ""},
             {"2", "6", "48", "", "240", "", ""}});
  c.s.MarquesLigne[6] = "6";
  c.s.MarquesLigne[3] = "x";
  // Values computed per row, here the row's own number, and one past the rows.
  std::vector<int16_t> velo{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<int32_t> duree{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  phrases::ordonnerMarqueurs(c.s, {&velo, &duree});
  std::vector<std::string> fct;
  for (int r = 1; r <= 9; ++r) fct.push_back(c.s.table.get(r, 2));
  EXPECT_EQ(fct, (std::vector<std::string>{"F1E", "FM", "FA", "FR", "F1E", "FMes", "FArm", "FM", "3"}));
  EXPECT_EQ(velo, (std::vector<int16_t>{0, 1, 2, 6, 7, 3, 4, 5, 8, 9, 10}));
  EXPECT_EQ(duree, (std::vector<int32_t>{0, 10, 20, 60, 70, 30, 40, 50, 80, 90, 100}));
  // The note-off follows its note-on (now row 3); marks move with their rows.
  EXPECT_EQ(c.s.MarquesLigne[3], "3");
  EXPECT_EQ(c.s.MarquesLigne[5], "x");
  EXPECT_EQ(c.s.table.get(5, 3), "2");

  phrases::simplifierBarres(c.s);
  c.s.table.set(5, 2, "F1E??");
  phrases::simplifierBarres(c.s);
  EXPECT_EQ(c.s.table.get(5, 2), "F1E");
}

// Every phrase mark the routes count, "FS" as "fs" (an older way of
// writing it), comes before the bar line of its instant.
TEST(FichierQvx, EveryPhraseMarkComesBeforeTheBarLineOfItsInstant) {
  for (const char* marque : {"FR", "fs", "FS"}) {
    SCOPED_TRACE(marque);
    Chanson c({{"1", "F1E", "1", "", "", "", ""},
               {"1", "FM", "60", "", "240", "", ""},
               {"1", "F1E", "2", "", "", "", ""},
               {"1", marque, "", "", "", "", ""},
               {"1", "FM", "62", "", "240", "", ""}});
    phrases::ordonnerMarqueurs(c.s, {&c.velo, &c.duree});
    std::vector<std::string> fct;
    for (int r = 1; r <= 5; ++r) fct.push_back(c.s.table.get(r, 2));
    EXPECT_EQ(fct, (std::vector<std::string>{"F1E", "FM", marque, "F1E", "FM"}));
  }
}

TEST(FichierQvx, FileNameGetsItsExtension) {
  struct Cas {
    std::string choisi, chemin;
    bool avertir;
  };
  for (const Cas& k : std::vector<Cas>{{"/d/chant", "/d/chant.Qvx", true},
                                       {"/d/chant.Qvx", "/d/chant.Qvx", false},
                                       {"/d/chant.txt", "/d/chant.Qvx", true},
                                       {"/d.x/a.b.c", "/d.x/a.Qvx", true}}) {
    bool avertir = false;
    EXPECT_EQ(phrases::cheminQvx(k.choisi, &avertir), k.chemin) << k.choisi;
    EXPECT_EQ(avertir, k.avertir) << k.choisi;
  }
}

}  // namespace
