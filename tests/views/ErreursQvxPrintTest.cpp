// The error list before the performance file, printed from its screen in
// the window through Qt's printing: to a PDF file that holds the list, with
// no printer at all (text 480), and to a file that cannot be written
// (text 481).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/qt/QtDialogs.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

// --- Reading back the text of a PDF written by Qt ------------------------------

struct ObjetPdf {
  // What stands before the object's stream, or its whole body when it has none.
  std::string dict;
  QByteArray flux;  // the stream, inflated
};

// Scans the bytes for " 0 obj" instead of reading the cross-reference table, so only objects of
// generation 0 are found. The number is read backwards from the match: in "12 0 obj" the walk
// stops before the 1 and gives 12. A number met twice keeps its last object.
std::map<int, ObjetPdf> objetsPdf(const QByteArray& pdf) {
  std::map<int, ObjetPdf> objets;
  const std::string s = pdf.toStdString();
  for (size_t i = s.find(" 0 obj"); i != std::string::npos; i = s.find(" 0 obj", i + 1)) {
    size_t debut = i;
    while (debut > 0 && std::isdigit(static_cast<unsigned char>(s[debut - 1]))) --debut;
    // No digit before the match: not an object header, and stoi would throw on the empty string.
    if (debut == i) continue;
    const int numero = std::stoi(s.substr(debut, i - debut));
    const size_t fin = s.find("endobj", i);
    if (fin == std::string::npos) break;
    std::string corps = s.substr(i + 6, fin - i - 6);
    ObjetPdf o;
    const size_t flux = corps.find("stream\n");
    // With no stream, flux is npos and substr takes the whole body.
    o.dict = corps.substr(0, flux);
    if (flux != std::string::npos) {
      // Searched from the end, so that the same word among the stream's bytes does not cut it
      // short.
      const size_t finFlux = corps.rfind("endstream");
      std::string donnees = corps.substr(flux + 7, finFlux - flux - 7);
      while (!donnees.empty() && (donnees.back() == '\n' || donnees.back() == '\r')) donnees.pop_back();
      QByteArray brut(donnees.data(), static_cast<qsizetype>(donnees.size()));
      if (o.dict.find("/FlateDecode") != std::string::npos) {
        // qUncompress wants the inflated size first; a guess that is too
        // small only makes it grow its buffer.
        const quint32 taille = static_cast<quint32>(brut.size()) * 8 + 1024;
        QByteArray avecTaille;
        // qUncompress reads the size as four bytes, highest first: a stream of 100 bytes gives
        // 1824, written 00 00 07 20.
        for (int k = 3; k >= 0; --k) avecTaille.append(static_cast<char>((taille >> (8 * k)) & 0xff));
        avecTaille.append(brut);
        o.flux = qUncompress(avecTaille);
      } else {
        o.flux = brut;
      }
    }
    objets[numero] = std::move(o);
    // Resumes after this object, so that bytes of its stream that look like a header are not taken
    // for another one.
    i = fin;
  }
  return objets;
}

// "<0041>" as a number; nullopt when the token is no such hex string.
std::optional<unsigned> hex(const std::string& jeton) {
  // The size test also turns away "<>", which would leave stoul nothing to convert.
  if (jeton.size() < 3 || jeton.front() != '<' || jeton.back() != '>') return std::nullopt;
  return static_cast<unsigned>(std::stoul(jeton.substr(1, jeton.size() - 2), nullptr, 16));
}

// Splits at blanks, makes each bracket a token of its own, and ends a hex string at its ">", so
// "<0041><0042>" gives two tokens without a blank between them.
std::vector<std::string> jetons(const QByteArray& flux) {
  std::vector<std::string> j;
  std::string courant;
  auto pousser = [&] {
    if (!courant.empty()) j.push_back(courant);
    courant.clear();
  };
  for (char c : flux) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') pousser();
    else if (c == '[' || c == ']') {
      pousser();
      j.emplace_back(1, c);
    } else {
      courant += c;
      // Tested after the character is added, because hex() wants the closing ">" in the token. A
      // ">>" standing alone does not start with "<" and so stays whole.
      if (c == '>' && courant.front() == '<') pousser();
    }
  }
  pousser();
  return j;
}

// A font's ToUnicode map: glyph code to text.
std::map<unsigned, QString> cmap(const QByteArray& flux) {
  // The inner loops below move the same index as the outer one and leave it on the token that
  // ended them; the outer step then passes over it.
  std::map<unsigned, QString> m;
  const std::vector<std::string> j = jetons(flux);
  auto texte = [](unsigned u) { return QString(QChar(static_cast<char16_t>(u))); };
  for (size_t i = 0; i < j.size(); ++i) {
    if (j[i] == "beginbfchar") {
      for (++i; i + 1 < j.size() && j[i] != "endbfchar"; i += 2)
        if (auto a = hex(j[i]), c = hex(j[i + 1]); a && c) m[*a] = texte(*c);
    } else if (j[i] == "beginbfrange") {
      // Each entry is a first code, a last code and a target. "<0003> <0005> <0041>" maps 3, 4 and
      // 5 to A, B and C; with a bracketed list as target, each code takes the next item of the
      // list.
      for (++i; i + 2 < j.size() && j[i] != "endbfrange";) {
        const auto a = hex(j[i]), b = hex(j[i + 1]);
        if (!a || !b) break;
        if (j[i + 2] == "[") {
          i += 3;
          for (unsigned g = *a; i < j.size() && j[i] != "]"; ++i, ++g)
            if (auto c = hex(j[i])) m[g] = texte(*c);
          // Steps over the "]" to stand on the next entry's first code.
          ++i;
        } else {
          if (auto c = hex(j[i + 2]))
            for (unsigned g = *a; g <= *b; ++g) m[g] = texte(*c + (g - *a));
          i += 3;
        }
      }
    }
  }
  return m;
}

// The text shown by the pages, blanks left out.
QString textePdf(const QByteArray& pdf) {
  // Two passes: the fonts' maps are gathered from all the objects first, because a page's content
  // may have a lower number than the font it uses.
  const std::map<int, ObjetPdf> objets = objetsPdf(pdf);
  auto reference = [](const std::string& dict, const std::string& cle) -> std::optional<int> {
    const size_t p = dict.find(cle + " ");
    if (p == std::string::npos) return std::nullopt;
    // atoi stops at the blank after the number: "/ToUnicode 12 0 R" gives 12.
    return std::atoi(dict.c_str() + p + cle.size() + 1);
  };
  // Font resource names to the font objects, and fonts to their maps.
  std::map<std::string, int> polices;
  std::map<int, std::map<unsigned, QString>> cartes;
  for (const auto& [numero, o] : objets) {
    if (auto u = reference(o.dict, "/ToUnicode"); u && objets.count(*u)) cartes[numero] = cmap(objets.at(*u).flux);
    const size_t f = o.dict.find("/Font <<");
    if (f == std::string::npos) continue;
    const std::vector<std::string> j = jetons(QByteArray::fromStdString(o.dict.substr(f + 8)));
    for (size_t i = 0; i + 2 < j.size() && j[i] != ">>"; i += 3) polices[j[i]] = std::atoi(j[i + 1].c_str());
  }
  QString texte;
  for (const auto& [numero, o] : objets) {
    // BT opens a text block in a content stream; a stream without it shows no text.
    if (o.flux.indexOf("BT") < 0) continue;
    const std::vector<std::string> j = jetons(o.flux);
    // Starts empty for each stream: codes met before a font with a map is chosen are left out.
    const std::map<unsigned, QString>* carte = nullptr;
    for (size_t i = 0; i < j.size(); ++i) {
      // The operator follows its operands, as in "/F1 9 Tf", so the font's name is two tokens
      // back.
      if (j[i] == "Tf" && i >= 2 && polices.count(j[i - 2]) && cartes.count(polices[j[i - 2]]))
        carte = &cartes[polices[j[i - 2]]];
      const auto code = hex(j[i]);
      if (!code || !carte) continue;
      const std::string& h = j[i];
      // Four hex digits make one glyph code, and the bounds keep the angle brackets out:
      // "<00030004>" is read at 1 and 5, giving 3 and 4.
      for (size_t k = 1; k + 4 <= h.size() - 1; k += 4) {
        const auto g = static_cast<unsigned>(std::stoul(h.substr(k, 4), nullptr, 16));
        if (auto it = carte->find(g); it != carte->end()) texte += it->second;
      }
    }
  }
  // simplified() first turns every kind of blank into single spaces, so removing the spaces leaves
  // none.
  return texte.simplified().remove(QLatin1Char(' '));
}

// Strips an expected text the way textePdf strips the page's, so that spacing and line breaks in
// the print cannot make the comparison fail.
QString sansBlancs(const std::string& s) { return QString::fromStdString(s).simplified().remove(QLatin1Char(' ')); }

// --- The user -------------------------------------------------------------------------

using velo_test::Rangee;

const char* const kPremierMessage = "Pédale sustain en ligne 2 NON fermée en ligne 4";

class Utilisateur : public view_test::Utilisateur {
 public:
  // t.dialogs is given its address in listeErreurs(), so it must live as long as something may
  // print.
  plat::QtDialogs qt;

  // The velocities screen of a table whose sustain pedal opens twice; the
  // checks of "Fai&re *.Qvx" show the error list, then the print goes
  // through Qt's printing.
  void listeErreurs() {
    app::App& a = *t;
    const std::vector<Rangee> rows = {{"1", "F1E", "1", "0", "0", "0", "0"},   {"1", "Ped", "1", "0", "0", "0", "0"},
                                      {"1", "FM", "60", "0", "240", "50", "0"}, {"1", "Ped", "1", "0", "0", "0", "0"},
                                      {"1", "3", "60", "0", "0", "0", "0"},     {"1", "Ped", "2", "0", "0", "0", "0"},
                                      {"1", "Ped", "2", "0", "0", "0", "0"}};
    velo_test::remplirTableVelocites(a, rows);
    a.velocites.ecran.Load_Tempo();
    w.sync();
    ASSERT_FALSE(a.phrases.verifications.Eteint3Bas());
    w.sync();
    // The refused check must have led to the error screen, since the tests' click on button 1 is
    // meant for that screen.
    ASSERT_EQ(a.screen.EcranCourant, app::EcranErreursQvx);
    const std::string l = label("lblLabel", 2);
    ASSERT_NE(l.find(kPremierMessage), std::string::npos) << l;
    t.dialogs.printer = &qt;
    // Lets the tests count only the messages brought by the print.
    t.dialogs.shown.clear();
  }
};

TEST(ErreursQvxPrint, TheErrorListPrintsToAPdfFileHoldingItsFirstMessage) {
  Utilisateur u;
  u.listeErreurs();
  const std::filesystem::path pdf = u.t.dir.path() / "erreurs.pdf";
  u.qt.printToPdf = pdf.string();
  u.cliquer(1);  // "Imprimer"

  // A print that succeeds shows no message.
  EXPECT_TRUE(u.t.dialogs.shown.empty());
  QFile f(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray contenu = f.readAll();
  ASSERT_TRUE(contenu.startsWith("%PDF"));
  const QString texte = textePdf(contenu);
  EXPECT_TRUE(texte.contains(sansBlancs(u.t->texts[438]))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(sansBlancs(kPremierMessage))) << texte.toStdString();
  // The second error, from the two "Ped" rows of value 2, shows that the print goes on past the
  // first message.
  EXPECT_TRUE(texte.contains(sansBlancs("Pédale sostenuto en ligne 6 NON fermée en ligne 7"))) << texte.toStdString();
  EXPECT_EQ(u.t->screen.EcranCourant, app::EcranErreursQvx);
}

TEST(ErreursQvxPrint, WithNoPrinterTheUserIsAskedToInstallOne) {
  // The print system reached at an address where none answers: no printer.
  setenv("CUPS_SERVER", "/nonexistent/trelludio-cups.sock", 1);
  // These two variables can also name a default printer. Like the one above, they are changed
  // before the first question to QPrinterInfo, and stay changed for the rest of the process.
  unsetenv("PRINTER");
  unsetenv("LPDEST");
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is still found";
  Utilisateur u;
  u.listeErreurs();
  const std::string liste = u.t->form.ctl("lblLabel", 2).caption;
  // Taken before the click: the failed print must bring the depth back to the same value.
  const int sablier = u.t.dialogs.busyDepth;
  u.cliquer(1);
  ASSERT_EQ(u.t.dialogs.shown.size(), 1u);
  EXPECT_EQ(u.t.dialogs.shown[0].text, "Veuillez installer une imprimante");
  EXPECT_EQ(u.t.dialogs.busyDepth, sablier);
  // The screen stays as it was.
  EXPECT_EQ(u.t->screen.EcranCourant, app::EcranErreursQvx);
  EXPECT_EQ(u.t->form.ctl("lblLabel", 2).caption, liste);
  EXPECT_NE(u.label("lblLabel", 2), "(hidden)");
}

TEST(ErreursQvxPrint, AFileThatCannotBeWrittenIsAPrinterError) {
  Utilisateur u;
  u.listeErreurs();
  // Nothing creates the "absent" folder in the test's own directory, so the PDF file cannot be
  // opened there.
  u.qt.printToPdf = (u.t.dir.path() / "absent" / "erreurs.pdf").string();
  u.cliquer(1);
  ASSERT_EQ(u.t.dialogs.shown.size(), 1u);
  EXPECT_EQ(u.t.dialogs.shown[0].text, "Erreur d'imprimante");
  EXPECT_EQ(u.t->screen.EcranCourant, app::EcranErreursQvx);
}

}  // namespace
