/*
 * Checks the numbered table of interface texts after its French fill: exact wording, entries meant
 * to be empty, line breaks, and texts that must agree with one another. The read-only tests share
 * one table filled on first use, while the test of overwriting builds its own. One test scans the
 * program's sources for the entry numbers they read and requires French words for each, except
 * those listed as empty on purpose. That list therefore serves two tests: its entries must be
 * empty, and the scan excuses them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "context/Texts.h"

using app::Texts;

namespace {

// The line break as the table holds it, whatever the platform.
const std::string kBr = "\r\n";

// Gives the empty string when n is zero or negative.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The French table, filled once for the read-only checks.
const Texts& french() {
  // Built by the first caller and kept until the program ends, so references into it stay valid
  // between tests. It is const because a change by one test would show in the others.
  static const Texts t = [] {
    Texts x;
    x.Babel();
    return x;
  }();
  return t;
}

// Entries that hold the empty text in French, on purpose.
bool videEnFrancais(int n) {
  // The numbers are entries the French fill leaves empty; those reported by horsBabel are added to
  // them. An entry that gains French words must leave this list, or the test of empty entries
  // fails.
  return (n >= 227 && n <= 233) || n == 549 || n == 550 || n == 593 || n == 628 || n == 633 ||
         (n >= 640 && n <= 642) || n == 798 || n == 914 || n == 949 || (n >= 1007 && n <= 1015) ||
         (n >= 1038 && n <= 1040) || n == 1048 || (n >= 1096 && n <= 1098) || (n >= 1133 && n <= 1139) ||
         Texts::horsBabel(n);
}

// The entries that the program's code reads by number, each with the first
// place that reads it: an index written in the code (texts[N], or t[N] on the
// usual local name of the table), and the numbers of an inline list whose loop
// reads the table on the same line (for (int n : {...}) ... t[n]).
std::map<int, std::string> entreesLuesParLeCode() {
  namespace fs = std::filesystem;
  // The word boundary keeps the final "t" of a longer name from matching: "list[3]" is not a read
  // of the table, "t[3]" is.
  static const std::regex lecture(R"(\b(?:texts|t)\[(\d+)\])");
  static const std::regex lectureLongue(R"(\btexts\[(\d+)\])");
  // Captures the loop variable, the listed numbers and the rest of the line, in that order. The
  // number group admits digits, commas and blanks only, so a list holding named constants is not
  // recognised.
  static const std::regex liste(R"(for \(int (\w+) : \{([\d,\s]+)\}\)(.*))");
  static const std::regex nombre(R"(\d+)");
  // emplace leaves an existing key alone, so each number keeps the first place met in the walk;
  // later reads of it are not recorded.
  std::map<int, std::string> lues;
  // The sources are found as the "src" folder beside the data folder whose path the build
  // supplies.
  const fs::path sources = fs::path(TRELLUDIO_SOURCE_DATA_DIR).parent_path() / "src";
  for (const auto& e : fs::recursive_directory_iterator(sources)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(e.path());
    std::stringstream tout;
    // The whole file is held in the stream so that it can be searched once as a string and then
    // read line by line; str() does not move the read position.
    tout << in.rdbuf();
    // A short "t[n]" is the table only where the file works with a Texts.
    const bool tableCourte = tout.str().find("Texts") != std::string::npos;
    const std::regex& lit = tableCourte ? lecture : lectureLongue;
    std::string ligne;
    for (int numero = 1; std::getline(tout, ligne); ++numero) {
      // A plain search skips lines that cannot match, which spares running the regular expressions
      // on nearly the whole source tree.
      if (ligne.find("t[") == std::string::npos && ligne.find("texts[") == std::string::npos) continue;
      const std::string ou = fs::relative(e.path(), sources).string() + ":" + std::to_string(numero);
      // A line may read several entries, so every match is taken; the default-built iterator marks
      // the end.
      for (std::sregex_iterator m(ligne.begin(), ligne.end(), lit), fin; m != fin; ++m)
        lues.emplace(std::stoi((*m)[1].str()), ou);
      std::smatch boucle;
      if (!std::regex_search(ligne, boucle, liste)) continue;
      // The pattern depends on the variable's name and is built for each loop: for "for (int n :
      // {3, 5}) use(t[n]);" it looks for t[n] or texts[n], then 3 and 5 are recorded.
      const std::regex lectureBoucle(R"(\b(?:texts|t)\[)" + boucle[1].str() + R"(\])");
      const std::string corps = boucle[3].str();
      // A list of numbers whose loop does not index the table with its variable on that line has
      // nothing to do with the texts and is passed over.
      if (!std::regex_search(corps, lectureBoucle)) continue;
      const std::string nombres = boucle[2].str();
      for (std::sregex_iterator m(nombres.begin(), nombres.end(), nombre), fin; m != fin; ++m)
        lues.emplace(std::stoi(m->str()), ou);
    }
  }
  return lues;
}

}  // namespace

// The comparison is exact, so leading and trailing blanks, access marks and line breaks all count:
// entry 317 is a single blank, not an empty text. A deliberate change of wording must be made here
// as well.
TEST(TextTable, FrenchWordsAreWrittenExactly) {
  struct Case {
    int n;
    std::string text;
  } cases[] = {
      {1, " - piste vide"},
      {5, "Choix de "},
      {6, "la Piste"},
      {29, "Encodage des d&urées"},
      {37, "&Annuler"},
      {39, " Veuillez jouer les 2 notes les plus BASSES du piano."},
      {50, "Veuillez jouer sur les 2 notes les plus HAUTES du piano." + kBr + "Ensuite, cliquez ici sur OK."},
      {64, "Périphérique NON disponible"},
      {65, "Placez une disquette en A:"},
      {66, "Impossible d'ouvrir le fichier "},
      {74, "Max = "},
      {75, " notes"},
      {94, "Erreur"},
      {103, "Tapez Enter pour copier" + kBr + "colonne 2 sur colonne 3." + kBr + "ESC si abandon"},
      {108, "Trelludio : écran de départ"},
      {128, "Phrase # "},
      {129, "Mesure = "},
      {143, "Donnée manquante en ligne "},
      {151, "Fichiers *.Dur |*.Dur|"},
      {157, "Introduction au programme Trelludio: Aide"},
      {158, "Notes au Piano"},
      {159, "Règles à observer pour la saisie au Piano : Aide (1)"},
      {160, "Notes par Scanner"},
      {161, "Règles à observer pour la saisie par Scanner : Aide"},
      {162, "Saisie des Durées"},
      {163, "Règles à observer pour la saisie des Durées : Aide"},
      {164, "Ouvrir fichier *.mid façon Trelludio"},
      {165, "Règles à observer pour indiquer les durées à partir d'un fichier *.MID de saisie des notes "
            "encodées step by step : Aide"},
      {166, "Indication des Vélocités"},
      {167, "Règles à observer pour indiquer les Vélocités : Aide"},
      {168, "Importer un *.mid "},
      {169, "Importer un fichier MIDI *.mid  : Aide"},
      {170, "Trelludio : choix des tâches"},
      {171, "Si vous n'avez encore encodé aucune note (leur hauteur uniquement), cliquez sur un des 2 "
            "boutons suivants, selon la méthode d'encodage adoptée.(ou si vous voulez continuer un "
            "encodage des notes entamé précédemment : menu Ouvrir *.Pia ou *.Key)"},
      {172, "Si vous voulez continuer un encodage des durées entamé précédemment : menu Ouvrir *.Dur"},
      {173, "Pour Ouvrir un fichier *.mid que vous avez fabriqué avec un autre séquenceur selon les "
            "mêmes règles qu'en (1)."},
      {174, "Si vous voulez continuer un encodage des Vélocités entamé précédemment : menu Ouvrir *.Wek"},
      {175, "Pour Ouvrir un fichier *.mid (maximum 5 pistes) fabriqué avec un autre séquenceur et qui "
            "est joué en version définitive par ce séquenceur, en vue d'en faire un fichier *.QVX."},
      {176, "Finalement, on obtient un fichier *.QVX qui sera joué par le programme Cantolyre. "},
      {181, "&Retour écran de départ"},
      {216, "F1=F1E suivant - F2=F1E précédent - avec Ctrl : F1E!! suivant/précédent"},
      {217, " F3(+Maj)=poser Arpège (enlever) - F4 = insert - F5 = Delete - F6 (+Ctrl) =" + kBr +
                "Copier(Couper) - F7 = #/b - F8 = Nième F1E - F9(+Maj) = item suivant/"},
      {218, "/précédent - Terminer par ESC (Velo%, Velo, Durée et Tempo: valeur suivante) - F4+Ctrl/Shift = "
            "notes hors limites orgue - F9+Alt = aide pour encoder sélectivement dans Velo% (F11 le fait aussi) "
            "W = Transposer"},
      {219, "F11 = Velo en relief avec/sans sélection (supprimer avec N)" + kBr +
                "F12 = Goto - a (+Maj) = arpège suivant (précédent) - Insert = poser Ped Sustain "},
      {220, "Ecrire NoteOff = Sur ligne NoteOn, tapez K. Sur ligne NoteOff, tapez Enter."},
      {222, "< = Cresc ou Ritard - Supprimer les > : touche Delete"},
      {223, "Modifier colonnes Piste, Fct, Note et Velo% : tapez +/- "},
      {224, " Dans colonnes Durées, Velo et Tempo : tapez des chiffres."},
      {225, "Glisser dans Velo et Tempo : e=avant  f=arrière "},
      {226, "U = basculer C/Do   -   Sélectionner = $ ou Maj + Bas"},
      {315, "OK et &Retour" + kBr + "vers écran des vélocités"},
      {317, " "},
      {327, "Fichier"},
      {345, "Fai&re *.Qvx"},
      {356, " #Phrase   Repère      #Mesure"},
      {389, "Choix du Synthe"},
      {492, "Terminer : vers D&urees"},
      {537, "Encodage" + kBr + "des notes A à G"},
      {570, "i = Insérer un autre fichier *.Wek au curseur" + kBr +
                "j = FM/FA ou changer piste  -  Ctrl + j = Aide   -  Alt + j = changement suivant "},
      {571, "Trelludio n'a pas trouvé de sortie MidiOut !"},
      {572, "Carte son ??"},
      {577, "Mauvaise disposition des ,,,,,,,"},
      {673, "   -   Aide"},
      {723, "      = ligne   "},
      {771, "Veuillez allumer les haut-parleurs." + kBr + kBr +
                "Vous en aurez besoin pour la saisie de la hauteur des notes et de leur durée."},
      {786, "Nou&veau ... *.Pia"},
      {829, "Pour afficher l'aide pour la grille à gauche de l'écran, tapez %" + kBr +
                "Ensuite, pour voir à nouveau la partition, tapez à nouveau %"},
      {877, "Une durée > 0 est obligatoire dans une mesure sans note." + kBr + kBr +
                "Veuillez taper S pour placer un silence et indiquer une durée."},
      {902, "Supprimer le signal qui indique un dièse ou un bémol"},
      {907, "  ! en début de portée =  "},
      {915, "Erreur au piano"},
      {1036, "Tous les fichiers "},
      {1093, "Marquer cette mesure dans l'écran Durées"},
      {1132, "Faire un fichier Midi"},
  };
  const Texts& t = french();
  for (const Case& c : cases) EXPECT_EQ(t[c.n], c.text) << "entry " << c.n;
}

// These prompts are placed by their own padding: seven line breaks and 75 blanks before the first
// sentence, three breaks and 75 blanks before the second. Entries 52 and 53 have one more blank
// before "Veuillez", as the expected texts show.
TEST(TextTable, CalibrationPromptsStandLowInTheirLabel) {
  const std::string top = repeat(kBr, 7) + std::string(75, ' ');
  const std::string gap = repeat(kBr, 3) + std::string(75, ' ');
  const Texts& t = french();
  EXPECT_EQ(t[48], top + "Les notes extrêmes basses jouées ne sont pas conjointes (voisines)." + gap +
                       "Veuillez rejouer les 2 notes les plus BASSES de votre piano.");
  EXPECT_EQ(t[52], top + " Veuillez jouer les 2 notes les plus BASSES du piano." + gap + "Ensuite, cliquez ici sur OK.");
  EXPECT_EQ(t[53], top + " Veuillez jouer les 2 notes les plus HAUTES du piano." + gap + "Ensuite, cliquez ici sur OK.");
}

// The first line ends with the caption of entry 37, "&Annuler", access mark included, so a change
// to that caption must reach this help too.
TEST(TextTable, BarListHelpJoinsTheCancelCaption) {
  EXPECT_EQ(french()[721], "Barre de mesure = Haut/Bas et PgUp/PgDn + Enter ou &Annuler" + kBr + kBr +
                               "Mesure1/dernière =  Home/End");
}

TEST(TextTable, PianistRecordingHelpIsTheLastWordOfEntry452) {
  const std::string& help = french()[452];
  // rfind with position 0 can match only at the start of the text, which makes it a test of the
  // beginning.
  EXPECT_EQ(help.rfind("Enregistrement par un vrai pianiste", 0), 0u) << help;
  EXPECT_NE(help.find("Enregistrer un pianiste"), std::string::npos);
}

TEST(TextTable, DurationsKeyHelpKeepsItsDoubleQuote) {
  const std::string& help = french()[319];
  EXPECT_EQ(help.rfind(kBr + "F1 = ! suivante", 0), 0u);
  // The quote stands directly between the two key descriptions, with no blank or line break around
  // it.
  EXPECT_NE(help.find("F4 = insert\"F5 = delete"), std::string::npos);
  EXPECT_NE(french()[186].find("i = Insérer un autre fichier *.DUR au curseur"), std::string::npos);
}

// The durations grid: W and Shift+W go to the next and previous wrong bar,
// Ctrl+W lists the bar totals (its own line of entry 319).
TEST(TextTable, DurationsKeyHelpGivesShiftWForThePreviousWrongBar) {
  const std::string& help = french()[186];
  EXPECT_NE(help.find(kBr + "W (+Shift) = Mesure de durée incorrecte suivante/précédente (menu Ecouter)"),
            std::string::npos)
      << help;
  // Ctrl with W belongs to entry 319 alone; naming it here would give the user two meanings for W
  // with a modifier.
  EXPECT_EQ(help.find("W (+Ctrl)"), std::string::npos);
  EXPECT_NE(french()[319].find("Ctrl+W = afficher toutes les mesures"), std::string::npos);
}

// An entry on the list that receives words fails here, which keeps the list from excusing entries
// that are no longer empty.
TEST(TextTable, EntriesEmptyInFrenchStayEmpty) {
  const Texts& t = french();
  for (int n = 1; n <= Texts::NbreTextes; ++n)
    if (videEnFrancais(n)) {
      EXPECT_EQ(t[n], "") << "entry " << n;
    }
}

TEST(TextTable, EveryEntryTheCodeReadsIsWordedInFrench) {
  const std::map<int, std::string> lues = entreesLuesParLeCode();
  // The scan still recognises the way the code reads the table.
  for (int n : {94, 216, 570, 571, 916})
    ASSERT_EQ(lues.count(n), 1u) << "entry " << n << " no longer found in the sources";
  const Texts& t = french();
  for (const auto& [n, ou] : lues) {
    // The range is checked separately because a number outside the table reads as an empty text,
    // which would look like a missing translation.
    EXPECT_TRUE(n >= 1 && n <= Texts::NbreTextes) << "entry " << n << " read at " << ou;
    if (!videEnFrancais(n)) {
      EXPECT_FALSE(t[n].empty()) << "entry " << n << " read at " << ou;
    }
  }
}

// Two entries carry the same hint, so a change to one must be made to the other. The two blanks
// before the first line break are part of the text.
TEST(TextTable, VelocitiesHintIsTheScreensStandingHint) {
  EXPECT_EQ(french()[109], french()[208]);
  EXPECT_EQ(french()[109].rfind("Indiquez les vélocités. Ensuite :  " + kBr, 0), 0u);
}

TEST(TextTable, CaptionsOfTheStartScreenAndMenusAreFilled) {
  const Texts& t = french();
  // Single numbers are listed here and whole ranges are added below. The check asks only for some
  // text, so captions can be reworded without touching this test.
  std::vector<int> shown = {37, 108, 181, 389, 488, 489, 492, 494, 539, 540, 548, 571, 572, 771, 786,
                            793, 839, 921, 928, 908, 909, 910, 911};
  for (int n = 157; n <= 176; ++n) shown.push_back(n);
  for (int n = 327; n <= 345; ++n) shown.push_back(n);
  for (int n = 665; n <= 669; ++n) shown.push_back(n);
  for (int n = 811; n <= 816; ++n) shown.push_back(n);
  for (int n : shown) EXPECT_FALSE(t[n].empty()) << "entry " << n;
}

TEST(TextTable, LineBreaksAreCrLfOnly) {
  const Texts& t = french();
  for (int n = 1; n <= Texts::NbreTextes; ++n) {
    const std::string& s = t[n];
    // These four bytes are "ÄÅ" in UTF-8, the mark that stands for a line break in a text file;
    // none may be left in the filled table.
    EXPECT_EQ(s.find("\xC3\x84\xC3\x85"), std::string::npos) << "entry " << n;
    // Both directions are checked, since a lone LF and a lone CR are each wrong. The index tests
    // come first so that a break at either end of the text fails without reading outside it.
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\n') {
        EXPECT_TRUE(i > 0 && s[i - 1] == '\r') << "entry " << n;
      }
      if (s[i] == '\r') {
        EXPECT_TRUE(i + 1 < s.size() && s[i + 1] == '\n') << "entry " << n;
      }
    }
  }
}

// Reading by a wrong number gives an empty text instead of failing, on both sides of the range 1
// to NbreTextes.
TEST(TextTable, OutsideTheTableReadsEmpty) {
  const Texts& t = french();
  EXPECT_EQ(t[0], "");
  EXPECT_EQ(t[-1], "");
  EXPECT_EQ(t[Texts::NbreTextes + 1], "");
}

TEST(TextTable, FrenchFillOverwritesAnotherLanguageButItsOwnGaps) {
  Texts t;
  // Each entry gets a distinct text, so what remains after the fill shows exactly which entries it
  // did not write.
  for (int n = 1; n <= Texts::NbreTextes; ++n) t.at(n) = "nl " + std::to_string(n);
  t.Babel();
  // The fill does not touch these entries: they keep the words of the language loaded before.
  for (int n : {551, 555, 557, 810, 888}) EXPECT_EQ(t[n], "nl " + std::to_string(n));
  EXPECT_EQ(t[1], " - piste vide");
  // Here the fill writes an empty text over the earlier words, unlike the gaps above, which it
  // skips.
  EXPECT_EQ(t[227], "");
  EXPECT_EQ(t[550], "");
  EXPECT_EQ(t[558], "");
  EXPECT_EQ(t[1139], "");

  Texts fresh;
  fresh.Babel();
  // In a new table the skipped entries have no earlier words to keep and read as empty.
  for (int n : {551, 557, 810, 888}) EXPECT_EQ(fresh[n], "") << "entry " << n;
}

// Only the pair Ä then Å, in that order, is a break; either letter alone, or the reverse order,
// stays. In "ÄÄÅÅ" the middle pair is replaced and the outer letters remain on either side of the
// break. The split literal keeps the "d" of "deux" out of the hex escape.
TEST(TextTable, LineBreakMarksOfAFileBecomeCrLf) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"un deux", "un deux"},
      {"un\xC3\x84\xC3\x85" "deux", "un\r\ndeux"},
      {"\xC3\x84\xC3\x85\xC3\x84\xC3\x85", "\r\n\r\n"},
      {"Ä seul, Å seul, ÅÄ", "Ä seul, Å seul, ÅÄ"},
      {"ÄÄÅÅ", "Ä\r\nÅ"},
      {"fin ÄÅ", "fin \r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts::depuisFichier(c.in), c.out) << c.in;
}

// A save question whose "Oui" keeps the user on the screen to save, and a
// help page that tells where to save, name the File menu's entry as that
// menu shows it.
TEST(TextTable, SaveQuestionsNameTheFileMenusEntryAsItReads) {
  struct Cas {
    int question, entree;
  };
  // Each pair gives the text that refers to the menu and the entry holding the menu's caption. Two
  // texts, 387 and 452, refer to the same caption, 331.
  for (const Cas c : {Cas{126, 334}, Cas{387, 331}, Cas{452, 331}, Cas{484, 489}}) {
    const std::string& q = french()[c.question];
    // The full stop is part of the searched text, so the caption must end where the menu's does; a
    // longer name that merely begins alike is not accepted.
    EXPECT_NE(q.find("Fichier / " + french()[c.entree] + "."), std::string::npos) << c.question << ": " << q;
  }
}
