#include "pitch/Nettoyage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/Song.h"
#include "pitch/Decodeur.h"

namespace pitch {

namespace {

constexpr int kToucheMax = 127;
// The key that closes a track ending on a command key: its press writes the
// tap group still pending.
constexpr int kToucheFinPiste = 2;

int toucheDe(int code) { return code < 0 ? -code : code; }

std::vector<int16_t>* codesPiste(EnregistrementPiano& enr, int piste) {
  return piste >= 1 && piste < static_cast<int>(enr.CodesPiste.size()) ? &enr.CodesPiste[static_cast<size_t>(piste)]
                                                                       : nullptr;
}

// Column 1 of a row begins with `ch` once its leading blanks are left out.
bool commencePar(const tl::TableGrille& t, int32_t r, char ch) {
  const std::string& s = t.get(r, 1);
  const size_t p = s.find_first_not_of(' ');
  return p != std::string::npos && s[p] == ch;
}

}  // namespace

void retirerCodesDesequilibres(std::vector<int16_t>& codes) {
  // Per key, 1 + the place among the kept codes of its press still open
  // (0: not held). A faulty code is left out and the walk goes on with the
  // next one, so the places of the codes kept before it never change.
  std::array<size_t, kToucheMax + 1> ouverte{};
  size_t garde = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    const int touche = toucheDe(code);
    if (code == 0 || touche > kToucheMax) continue;
    size_t& o = ouverte[static_cast<size_t>(touche)];
    if (code > 0) {
      if (o > 0) continue;
      o = garde + 1;
    } else {
      if (o == 0) continue;
      o = 0;
    }
    codes[garde++] = codes[i];
  }
  codes.resize(garde);

  // The presses never released go, all at once.
  std::vector<size_t> tenues;
  for (size_t o : ouverte)
    if (o > 0) tenues.push_back(o - 1);
  if (tenues.empty()) return;
  std::sort(tenues.begin(), tenues.end());
  size_t w = tenues.front(), prochaine = 0;
  for (size_t i = tenues.front(); i < codes.size(); ++i) {
    if (prochaine < tenues.size() && tenues[prochaine] == i) {
      ++prochaine;
      continue;
    }
    codes[w++] = codes[i];
  }
  codes.resize(w);
}

void couperSuitesPedale(std::vector<int16_t>& codes) {
  const size_t n = codes.size();
  size_t w = 0, i = 0;
  while (i < n) {
    if (toucheDe(codes[i]) != kGesteSustain) {
      codes[w++] = codes[i++];
      continue;
    }
    size_t fin = i;
    while (fin < n && toucheDe(codes[fin]) == kGesteSustain) ++fin;
    const size_t longueur = fin - i;
    for (size_t k = i; k < i + std::min<size_t>(longueur, 5); ++k) codes[w++] = codes[k];
    if (longueur >= 7) codes[w++] = codes[fin - 1];
    i = fin;
  }
  codes.resize(w);
}

void relacherTouchesTenues(std::vector<int16_t>& codes, BornesClavier bornes) {
  auto commande = [&](int touche) { return touche == 0 || touche > kToucheMax || bornes.commande(touche); };

  // A press of a note with no release of its key after it is dropped: the
  // walk below and the decoder expect every note to be released.
  {
    std::array<bool, kToucheMax + 1> relacheeApres{};
    std::vector<bool> oter(codes.size(), false);
    bool aOter = false;
    for (size_t i = codes.size(); i-- > 0;) {
      const int code = codes[i], touche = toucheDe(code);
      if (commande(touche)) continue;
      if (code < 0) relacheeApres[static_cast<size_t>(touche)] = true;
      else if (!relacheeApres[static_cast<size_t>(touche)]) oter[i] = aOter = true;
    }
    if (aOter) {
      size_t w = 0;
      for (size_t i = 0; i < codes.size(); ++i)
        if (!oter[i]) codes[w++] = codes[i];
      codes.resize(w);
    }
  }

  const size_t n = codes.size();
  size_t k = 0;
  while (k < n) {
    const int code = codes[k];
    if (commande(toucheDe(code))) {
      ++k;
      continue;
    }
    // A press and its release, or a release and a new press of the key.
    if (k + 1 < n && codes[k + 1] == -code) {
      k += 2;
      continue;
    }
    if (code < 0) {
      ++k;
      continue;
    }
    // A press: its release, and whether the notes played meanwhile hold a
    // release followed by a press.
    bool relache = false, relacherTot = false;
    size_t fin = k + 1;
    for (; fin < n && codes[fin] != -code; ++fin) {
      const int autre = codes[fin];
      if (commande(toucheDe(autre))) continue;
      if (autre < 0) relache = true;
      else if (relache) relacherTot = true;
    }
    // (Every press left has a release: see the dropping above.)
    if (fin < n && relacherTot) {
      std::memmove(&codes[k + 2], &codes[k + 1], (fin - k - 1) * sizeof(int16_t));
      codes[k + 1] = static_cast<int16_t>(-code);
    }
    ++k;
  }
}

void NettoyerCodesPiano(EnregistrementPiano& enr, int nbrePistes, BornesClavier bornes) {
  for (int t = 1; t < nbrePistes; ++t)
    if (auto* c = codesPiste(enr, t)) retirerCodesDesequilibres(*c);
  for (int t = 1; t < nbrePistes; ++t)
    if (auto* c = codesPiste(enr, t)) couperSuitesPedale(*c);
  for (int t = 1; t < nbrePistes; ++t)
    if (auto* c = codesPiste(enr, t)) relacherTouchesTenues(*c, bornes);
}

ResultatRejeu RejouerCodesPiano(const EnregistrementPiano& enr, int nbrePistes, BornesClavier bornes,
                                tl::Song& song, grid::WorkGrid& grille) {
  tl::TableGrille& table = song.table;
  song.NbreColonnes = 4;
  // The rows of an earlier song are emptied.
  const int32_t avant = std::min(std::max(song.NbreLignes, song.LigneCourante), table.upperRow());
  const tl::TableGrille& lue = table;
  for (int32_t r = 1; r <= avant; ++r)
    for (int c = 0; c < table.columns(); ++c)
      if (!lue.cell(r, c).empty()) table.cell(r, c).clear();

  Decodeur dec(song, grille);
  dec.ecran = 1;
  dec.BorneBasse = bornes.basse;
  dec.BorneHaute = bornes.haute;
  dec.CompteurTouche.fill(0);
  dec.NumeroMesure = 1;

  static const std::vector<int16_t> kVide;
  auto codesDe = [&](int t) -> const std::vector<int16_t>& {
    return t < static_cast<int>(enr.CodesPiste.size()) ? enr.CodesPiste[static_cast<size_t>(t)] : kVide;
  };
  // Room for the rows at once: a note's press writes its row, a command
  // key's press at most the row of a tap group, and each track its "P" row
  // and the press of key 2. Should the decoder write more, the table grows
  // as it goes.
  int64_t aVenir = 0;
  for (int t = 1; t < nbrePistes; ++t)
    aVenir += 3 + std::count_if(codesDe(t).begin(), codesDe(t).end(), [](int16_t c) { return c > 0; });
  auto assurer = [&](int64_t lignes) {
    if (lignes > table.upperRow())
      tl::AssurerCapacite(table, song.PaliersCapacite, static_cast<int>(std::min<int64_t>(lignes, 1 << 30)));
  };
  assurer(1 + aVenir);

  ResultatRejeu res;
  std::vector<int32_t> debuts;
  song.LigneCourante = 1;
  table.set(1, 0, "1");
  table.set(1, 1, "P");
  table.set(1, 2, "1");
  debuts.push_back(1);
  res.pistes = 1;

  for (int t = 1; t < nbrePistes; ++t) {
    const std::vector<int16_t>& codes = codesDe(t);
    aVenir -= 3;
    if (t > 1) {
      ++res.pistes;
      const int32_t r = ++song.LigneCourante;
      assurer(r);
      table.set(r, 0, std::to_string(r));
      table.set(r, 1, "P");
      table.set(r, 2, std::to_string(res.pistes));
      debuts.push_back(r);
    }
    bool joue = false;
    for (int16_t code : codes) {
      const int touche = toucheDe(code);
      if (code == 0 || touche > kToucheMax) continue;
      res.HauteurNoteEnCours = touche;
      joue = true;
      if (code > 0) {
        // A press writes at most two rows (a pending tap group and the note).
        assurer(int64_t{song.LigneCourante} + 2 + aVenir);
        --aVenir;
        dec.NoteOn(touche);
      } else {
        dec.NoteOff(touche);
      }
    }
    // A track ending on a command key: the press of key 2 writes its group.
    if (joue && bornes.commande(res.HauteurNoteEnCours)) {
      res.HauteurNoteEnCours = kToucheFinPiste;
      assurer(int64_t{song.LigneCourante} + 2 + aVenir);
      dec.NoteOn(kToucheFinPiste);
      dec.NoteOff(kToucheFinPiste);
    }
  }
  res.NumeroMesure = dec.NumeroMesure;
  etiqueterMesures(enr, debuts, song);
  return res;
}

void etiqueterMesures(const EnregistrementPiano& enr, const std::vector<int32_t>& debutsPistes, tl::Song& song) {
  tl::TableGrille& table = song.table;
  const int32_t fin = song.LigneCourante;
  for (size_t i = 0; i < debutsPistes.size(); ++i) {
    const int t = static_cast<int>(i) + 1;
    // Each track is searched from its own "P" row: marks beyond its bar
    // lines are not placed, and never reach the next track's rows.
    int32_t r = debutsPistes[i];
    const int64_t marques = std::llabs(static_cast<int64_t>(enr.barre(t, 0)));
    int64_t c = commencePar(table, r + 1, '!') ? 0 : 1;  // mark 1: the start of the track
    for (int64_t j = 1; j <= marques; ++j) {
      while (c != j && r < fin) {
        ++r;
        if (commencePar(table, r, 'P')) break;
        if (commencePar(table, r, '!')) ++c;
      }
      if (c != j) break;
      const auto m = static_cast<int32_t>(j);
      if (commencePar(table, r, '!') && enr.pisteBarre(t, m) == t)
        table.set(r, 1, table.get(r, 1) + " piano=" + std::to_string(enr.barre(t, m)));
    }
  }
}

}  // namespace pitch
