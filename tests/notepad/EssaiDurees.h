// The App as wired for the Notepad durations import: the *.Dur of two bars
// (or another *.Dur written by the test), the text chosen through the
// scripted dialogs, and the correction box driven by its keys.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/TestApp.h"

namespace testing_support {

// deux_mesures.Dur: row 1 P, 2 M 4/4, 3 bar line 1, 4-7 four notes, 8 bar
// line 2, 9-10 two notes.
struct EssaiDurees {
  TestApp t;
  app::App& a = *t;

  EssaiDurees() { t.startUp(); }
  std::string fichier(const std::string& nom, const std::string& contenu) {
    const std::string chemin = (t.dir.path() / nom).string();
    std::ofstream(chemin, std::ios::binary) << contenu;
    return chemin;
  }
  std::string dur() {
    const std::string chemin = (t.dir.path() / "deux_mesures.Dur").string();
    std::filesystem::copy_file(std::string(TRELLUDIO_FIXTURES_DIR) + "/notepad/deux_mesures.Dur", chemin,
                               std::filesystem::copy_options::overwrite_existing);
    return chemin;
  }
  // deux_mesures.Dur with a second track after it: row 11 P 2, 12 M 4/4, 13
  // bar line 1, 14-15 two notes.
  std::string durDeuxPistes() {
    std::string octets = octetsDeuxMesures();
    const std::string fin = "\"4\"\r\n\"4\"\r\n\"4\"\r\n";
    octets.resize(octets.size() - fin.size());
    for (const char* item : {"P", "2", "", "M", "4/4", "", "!", "1 / 1", "", "48 - C4", ",,,,,,,", ",,,,,,,", "50 - D4",
                             ",,,,,,,", ",,,,,,,"})
      octets += std::string("\"") + item + "\"\r\n";
    return fichier("deux_pistes.Dur", octets + fin);
  }
  // A *.Dur in 3/4: row 1 P, 2 M 3/4, 3 bar line 1, 4-6 F5 G5 A5, and with
  // `deuxiemeMesure` 7 bar line 2, 8-10 C5 D5 E5.
  std::string durTroisQuarts(bool deuxiemeMesure) {
    std::string octets = octetsDeuxMesures();
    octets.resize(octets.find("\"P\"\r\n"));
    std::vector<std::string> items = {"P",       "1",       "",        "M",       "3/4",     "",
                                      "!",       "1 / 1",   "",        "65 - F5", ",,,,,,,", ",,,,,,,",
                                      "67 - G5", ",,,,,,,", ",,,,,,,", "69 - A5", ",,,,,,,", ",,,,,,,"};
    if (deuxiemeMesure)
      items.insert(items.end(), {"!", "2 / 2", "", "60 - C5", ",,,,,,,", ",,,,,,,", "62 - D5", ",,,,,,,", ",,,,,,,",
                                 "64 - E5", ",,,,,,,", ",,,,,,,"});
    for (const std::string& item : items) octets += "\"" + item + "\"\r\n";
    return fichier("trois_quarts.Dur", octets + "\"4\"\r\n\"4\"\r\n\"4\"\r\n");
  }
  // The import of a text against a *.Dur (deux_mesures.Dur by default), as
  // the hidden entry of the opened File menu runs it (always a new import).
  void importer(const std::string& texte, const std::string& nom = "durees.txt", std::string cheminDur = {}) {
    t.dialogs.openSaveAnswers.push_back(cheminDur.empty() ? dur() : cheminDur);
    t.dialogs.openSaveAnswers.push_back(fichier(nom, texte));
    a.menuClick("mnuFichier");
    a.menuClick("mnuOuvrirDurPalm");
  }
  static std::string octetsDeuxMesures() {
    std::ifstream in(std::string(TRELLUDIO_FIXTURES_DIR) + "/notepad/deux_mesures.Dur", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  const std::string& cell(int32_t r, int c) { return a.song.table.get(r, c); }
  bool montre(int texte) {
    for (const std::string& m : t.dialogs.messages())
      if (m.find(a.texts[texte]) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> col2(int32_t de, int32_t a_) {
    std::vector<std::string> v;
    for (int32_t r = de; r <= a_; ++r) v.push_back(cell(r, 2));
    return v;
  }
  void taper(const std::string& s) {
    for (char c : s) a.controlKeyPress["txtPalm"](-1, static_cast<unsigned char>(c));
  }
  void touche(int code, int shift = 0) {
    a.controlKeyDown["txtPalm"](-1, code, shift);
    a.controlKeyUp["txtPalm"](-1, code, shift);
  }
};

}  // namespace testing_support
