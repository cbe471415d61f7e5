#include <gtest/gtest.h>

#include "durations/BarNumbering.h"
#include "durations/DurationsFixture.h"
#include "durations/VerificationMesure.h"

using namespace durations;
using dur_test::Ligne;

namespace {

const std::string V = ",,,,,,,";
Ligne n(const std::string& c2, const std::string& c3) { return {"60 - C5", c2, c3}; }
std::vector<Ligne> fois(int k, const Ligne& l) { return std::vector<Ligne>(static_cast<size_t>(k), l); }

// A track of bars (each opened by the given bar line, "!" by default),
// closed by a last bar line and one more note, numbered unless told not to.
struct Piste {
  tl::Song s;
  std::vector<int32_t> barres;  // rows of the bar lines, in order

  explicit Piste(const std::vector<std::vector<Ligne>>& mesures, std::vector<std::string> ouvertures = {},
                 const std::string& signature = "3/4", bool numeroter = true) {
    std::vector<Ligne> lignes = {{"P"}, {"M", signature}};
    for (size_t k = 0; k <= mesures.size(); ++k) {
      barres.push_back(static_cast<int32_t>(lignes.size()) + 1);
      lignes.push_back({k < ouvertures.size() ? ouvertures[k] : "!"});
      if (k < mesures.size()) lignes.insert(lignes.end(), mesures[k].begin(), mesures[k].end());
    }
    lignes.push_back(n("240", "240"));
    dur_test::remplir(s, lignes);
    if (numeroter) BarNumbering().Comptage(s, Contexte{});
  }

  // The check as the Enter step asks it after the last note of bar k (from 1).
  VerificationMesure apres(int k, int colonne = 2, bool blocNotes = false) const {
    DemandeVerification d;
    d.LigneNoteDepart = barres[static_cast<size_t>(k)] - 1;
    d.LigneSuivante = d.lieu = barres[static_cast<size_t>(k)] + 1;
    d.ColonneDureeNote = colonne;
    d.ModeBlocNotes = blocNotes;
    return verifierMesure(s, d);
  }
};

}  // namespace

TEST(MeasureCheck, TotalsOfOneBarAndTheVerdict) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> mesure;
    std::string ouverture;
    int64_t total;
    IssueVerification issue;
  } cas[] = {
      {"three single notes, times following", fois(3, n("240", V)), "!", 720, IssueVerification::Juste},
      {"three single notes, times given", fois(3, n("240", "240")), "!", 720, IssueVerification::Juste},
      {"a short last note", {n("240", "240"), n("240", "240"), n("120", "120")}, "!", 600, IssueVerification::Fausse},
      {"a homogeneous chord counts its first note",
       {n("480", ""), n(V, ""), n(V, V), n("240", V)},
       "!",
       720,
       IssueVerification::Juste},
      {"a chord of own durations counts its shortest",
       {n("480", ""), n("240", ""), n("960", V), n("480", V)},
       "!",
       720,
       IssueVerification::Juste},
      {"a rest with its time", {{"S", "", "240"}, n("240", V), n("240", V)}, "!", 720, IssueVerification::Juste},
      {"a staccato note counts its time to the next onset",
       {n("120", "240"), n("240", V), n("240", V)},
       "!",
       720,
       IssueVerification::Juste},
      {"a rest without its time takes the onset's before it",
       {n("240", V), {"S", "", V}, n("240", V)},
       "!",
       720,
       IssueVerification::Juste},
      {"a cadence bar always adds up", fois(2, n("240", "240")), "!<>", 480, IssueVerification::Juste},
  };
  // The bar under test follows a right first bar (a track's first bar is
  // never marked).
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Piste p({fois(3, n("240", V)), c.mesure}, {"!", c.ouverture});
    p.s.table.set(p.barres[1], 3, "Mes?");  // an older mark on the bar
    const VerificationMesure v = p.apres(2);
    EXPECT_EQ(v.issue, c.issue);
    EXPECT_EQ(v.total, c.total);
    EXPECT_EQ(v.longueur, 720);
    EXPECT_EQ(v.nbreMesures, 2);
    EXPECT_EQ(v.totaux[1], c.total);
    EXPECT_EQ(v.barreVerifiee, p.barres[1]);
    marquerVerdict(p.s, v);
    EXPECT_EQ(p.s.table.get(p.barres[1], 3), c.issue == IssueVerification::Fausse ? "Mes?" : "");
  }
}

TEST(MeasureCheck, UpToThreeBarsAndTheirAverages) {
  const std::vector<Ligne> b720 = fois(3, n("240", V));
  const std::vector<Ligne> b700 = {n("240", V), n("240", V), n("220", V)};
  struct Cas {
    const char* nom;
    std::vector<std::vector<Ligne>> mesures;
    int apres;
    int nbre;
    std::array<int64_t, 3> totaux;
    int64_t moyenne, moyenneDeuxDernieres;
    IssueVerification issue;
  } cas[] = {
      {"two bars", {b720, b700}, 2, 2, {720, 700, 0}, 710, 0, IssueVerification::Fausse},
      {"three bars", {b720, b700, b720}, 3, 3, {720, 700, 720}, 713, 710, IssueVerification::Juste},
      {"never more than three", {b720, b720, b700, b720}, 4, 3, {720, 700, 720}, 713, 710, IssueVerification::Juste},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Piste p(c.mesures);
    const VerificationMesure v = p.apres(c.apres);
    EXPECT_EQ(v.nbreMesures, c.nbre);
    EXPECT_EQ(v.totaux, c.totaux);
    EXPECT_EQ(v.total, c.totaux[static_cast<size_t>(c.nbre - 1)]);
    EXPECT_EQ(v.moyenne, c.moyenne);
    EXPECT_EQ(v.moyenneDeuxDernieres, c.moyenneDeuxDernieres);
    EXPECT_EQ(v.issue, c.issue);
    EXPECT_EQ(v.etiquettes[0], std::to_string(c.apres - c.nbre + 1) + " / " + std::to_string(c.apres - c.nbre + 1));
  }
}

TEST(MeasureCheck, AnUpbeatIsShownButNotMarked) {
  // The numbering lays the track's first bar line right after its "P" and
  // "M" rows: a short first bar opens with a plain bar line labelled
  // "1 / 1". Typed as a bar not counted it opens with "!?".
  struct Cas {
    const char* nom;
    std::string ouverture;
    std::string etiquette;
  } cas[] = {
      {"the first bar line as the numbering lays it", "!", "1 / 1"},
      {"a first bar not counted", "!?", "1 / 0 - 1"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Piste p({{n("240", V)}, {n("240", V), n("240", V), n("120", V)}}, {c.ouverture, "!"});
    ASSERT_EQ(p.s.table.get(p.barres[0], 2), c.etiquette);
    const VerificationMesure v = p.apres(1);
    EXPECT_EQ(v.issue, IssueVerification::PremiereMesure);
    EXPECT_TRUE(v.premiereMesure);
    EXPECT_EQ(v.nbreMesures, 1);
    EXPECT_EQ(v.total, 240);
    EXPECT_EQ(v.etiquettes[0], c.etiquette);
    EXPECT_EQ(v.barreVerifiee, p.barres[0]);
    marquerVerdict(p.s, v);
    EXPECT_EQ(p.s.table.get(p.barres[0], 3), "");

    // The bar after it is checked and marked as usual; the upbeat stays in
    // the group.
    const VerificationMesure deuxieme = p.apres(2);
    EXPECT_EQ(deuxieme.issue, IssueVerification::Fausse);
    EXPECT_FALSE(deuxieme.premiereMesure);
    EXPECT_EQ(deuxieme.nbreMesures, 2);
    EXPECT_EQ(deuxieme.total, 600);
    EXPECT_EQ(deuxieme.barreVerifiee, p.barres[1]);
  }
  // A right first bar is right.
  Piste juste({fois(3, n("240", V))});
  EXPECT_EQ(juste.apres(1).issue, IssueVerification::Juste);
}

TEST(MeasureCheck, AGroupStopsAtATimeSignature) {
  // Bar 2 opens with a 2/4 signature.
  Piste p({fois(3, n("240", V)), {{"M", "2/4"}, n("240", V), n("240", V)}});
  const VerificationMesure v = p.apres(2);
  EXPECT_EQ(v.nbreMesures, 1);
  EXPECT_EQ(v.longueur, 480);
  EXPECT_EQ(v.issue, IssueVerification::Juste);
}

TEST(MeasureCheck, WhatStopsACheck) {
  {
    Piste p({fois(3, n("240", V))});
    DemandeVerification d;
    d.LigneNoteDepart = p.barres[0] + 1;
    d.LigneSuivante = d.lieu = p.barres[0] + 2;
    EXPECT_EQ(verifierMesure(p.s, d).issue, IssueVerification::RienAVerifier);
    EXPECT_EQ(p.apres(1, 1).issue, IssueVerification::SaisieHauteurs);
    EXPECT_EQ(p.apres(1, 2, true).issue, IssueVerification::BlocNotes);
  }
  {
    Piste p({fois(3, n("240", V))});
    p.s.table.set(2, 1, "K#1");  // no time signature left
    const VerificationMesure v = p.apres(1);
    EXPECT_EQ(v.issue, IssueVerification::MesureManque);
    EXPECT_EQ(v.ligneArret, 1);
  }
  for (const char* signature : {"3", "3/0", ""}) {
    Piste p({fois(3, n("240", V))}, {}, signature);
    const VerificationMesure v = p.apres(1);
    EXPECT_EQ(v.issue, IssueVerification::MesureIllisible) << signature;
    EXPECT_EQ(v.ligneArret, 2);
  }
  {
    // Both columns hold a signature: column 3 is the one in force.
    Piste p({fois(2, n("240", V))});
    p.s.table.set(2, 3, "2/4");
    EXPECT_EQ(p.apres(1).issue, IssueVerification::Juste);
  }
  {
    Piste p({{n("240", V)}}, {}, "3/4", false);
    const VerificationMesure v = p.apres(1);
    EXPECT_EQ(v.issue, IssueVerification::NonNumerotee);
    EXPECT_EQ(v.total, 240);
  }
}
