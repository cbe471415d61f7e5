// What one key costs on the durations grid, through the entry points the
// grid widget and the cell editor call: an arrow key, a typed duration ended
// by Enter, and the paint of the grid widget after a move, on a short and on
// a long table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "platform/qt/GridWidget.h"
#include "BancGrille.h"

namespace {

// One track of 4/4 bars of three notes, `lignes` rows in all, on the
// full-height durations grid with the cursor in column 2 in the middle.
struct Grille {
  testing_support::TestApp t;
  app::App& app = *t;
  plat::GridControl& fg = app.grid.Fg2(0);
  int32_t milieu = 0;

  explicit Grille(int lignes) {
    t.startUp();
    app.form.ctl("Fg2", 0).visible = true;
    bench_support::ecranDurees(app, lignes);
    tl::Song& s = app.song;
    s.table.set(1, 0, "1");
    s.table.set(1, 1, "P");
    s.table.set(1, 2, "1");
    s.table.set(2, 0, "2");
    s.table.set(2, 1, "M");
    s.table.set(2, 2, "4/4");
    for (int r = 3; r <= lignes; ++r) {
      s.table.set(r, 0, std::to_string(r));
      if ((r - 3) % 4 == 0) {
        s.table.set(r, 1, "!");
        s.table.set(r, 2, std::to_string((r - 3) / 4 + 1));
      } else {
        s.table.set(r, 1, std::to_string(60 + r % 12) + " - C5");
        s.table.set(r, 2, "240");
        s.table.set(r, 3, "240");
      }
    }
    s.NbreLignes = lignes;
    app.durees.mesures.NomsMesures.assign(static_cast<size_t>(lignes / 4 + 2), "1 / 1");
    app.grid.CellEntieresFg2_7800();
    app.grid.creerAnneau(4);
    milieu = lignes / 2;
    aller(milieu);
    fg.SetFocus();
    app.form.setFocus("Fg2", 0);
  }

  void aller(int32_t ligne) {
    app.song.LigneCurseur = ligne;
    app.song.ColonneCurseur = 2;
    app.grid.selectionnerLigne(ligne);
    int32_t r = ligne;
    app.grid.Positionner(r);
    app.grid.setLigneSortie(ligne);
  }

  // An arrow key as the grid widget hands it on: down, then up.
  void fleche(int code) {
    fg.keyDown(code, 0);
    fg.keyUp(code, 0);
  }
  // A key with Ctrl held, as the widget hands them on: Ctrl down, the key
  // down and up with the Ctrl mask, Ctrl up.
  void avecCtrl(int code) {
    fg.keyDown(plat::vk::Control, plat::vk::CtrlMask);
    fg.keyDown(code, plat::vk::CtrlMask);
    fg.keyUp(code, plat::vk::CtrlMask);
    fg.keyUp(plat::vk::Control, 0);
  }
  // The undo snapshots taken so far.
  int32_t instantanes() const { return app.grid.DernierInstantane(); }
};

// An edit benchmark measures the edit with its undo snapshot: it fails when
// none was taken.
void exigerInstantane(benchmark::State& state, const Grille& g, int32_t avant) {
  if (g.instantanes() <= avant) state.SkipWithError("no undo snapshot was taken");
}
// The same for a benchmark whose every iteration changes the table: one
// snapshot an iteration (the first iteration must change the table too, as
// the first run is of one iteration only).
void exigerInstantaneParEdition(benchmark::State& state, const Grille& g, int32_t avant) {
  if (g.instantanes() - avant < static_cast<int64_t>(state.iterations()))
    state.SkipWithError("an edit took no undo snapshot");
}

// Arrow keys: 30 down then 30 up, over and over, so that the window is
// reloaded now and then as the cursor leaves it.
void BM_ToucheFleche(benchmark::State& state) {
  Grille g(static_cast<int>(state.range(0)));
  int64_t k = 0;
  for (auto _ : state) {
    g.fleche((k++ / 30) % 2 == 0 ? 40 : 38);
    benchmark::DoNotOptimize(g.app.song.LigneCurseur);
  }
  state.counters["ligne"] = g.app.song.LigneCurseur;
}
BENCHMARK(BM_ToucheFleche)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// A duration typed over a note's column 2 and ended by Enter in the cell
// editor; the cursor is then put back on the note (one more move). The note
// holds 240: 120 and 240 are typed in turn, 120 first, so that every
// iteration is an edit.
void BM_SaisieDuree(benchmark::State& state) {
  Grille g(static_cast<int>(state.range(0)));
  const int32_t note = g.milieu - (g.milieu - 3) % 4 + 1;  // the first note of a bar
  const int32_t avant = g.instantanes();
  int64_t k = 0;
  for (auto _ : state) {
    g.aller(note);
    for (char c : std::string((k++ % 2) ? "240" : "120")) {
      int code = static_cast<unsigned char>(c);
      if (g.app.form.ctl("txtEdit").visible) g.app.gridKeys.txtEditKeyPress(code);
      else g.app.gridKeys.Fg2KeyPress(0, code);
    }
    int entree = 13;
    g.app.gridKeys.txtEditKeyPress(entree);
    g.app.gridKeys.txtEditKeyUp(13, 0);
  }
  if (g.app.song.table.get(note, 2) != "240" && g.app.song.table.get(note, 2) != "120")
    state.SkipWithError("the typed duration was not stored");
  exigerInstantaneParEdition(state, g, avant);
}
BENCHMARK(BM_SaisieDuree)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// A duration letter typed on a note about 1,000 rows before the end of the
// table (row 79,000 of 80,000), as the grid hands it to the duration keys:
// "C" and "R" in turn ("C" first: the note holds a quarter note already), so
// that the table changes and the move to the next note takes an undo
// snapshot on every iteration. Second argument 1: the last note of its bar,
// whose move passes a bar line and checks the bar.
void BM_LettreDuree(benchmark::State& state) {
  const int lignes = static_cast<int>(state.range(0));
  Grille g(lignes);
  const int32_t barre = lignes - 1000 - (lignes - 1000 - 3) % 4;
  const int32_t note = barre + (state.range(1) ? 3 : 1);
  const int32_t avant = g.instantanes();
  int64_t k = 0;
  for (auto _ : state) {
    g.aller(note);
    g.app.gridKeys.Fg2KeyPress(0, (k++ % 2) ? 'R' : 'C');
  }
  const std::string& c = g.app.song.table.get(note, 2);
  if (c != "240" && c != "120") state.SkipWithError("the duration was not written");
  if (g.app.song.LigneCurseur <= note) state.SkipWithError("the cursor did not move on");
  exigerInstantaneParEdition(state, g, avant);
  state.counters["ligne"] = note;
}
BENCHMARK(BM_LettreDuree)->Args({2000, 0})->Args({2000, 1})->Args({80000, 0})->Args({80000, 1})->Unit(benchmark::kMicrosecond);

// Undo then redo ("En arrière", "En avant") after a few edits: each puts
// back one snapshot and moves the cursor to its row.
void BM_AnnulerRetablir(benchmark::State& state) {
  Grille g(static_cast<int>(state.range(0)));
  for (int k = 0; k < 3; ++k) {
    g.app.song.table.set(g.milieu + 4 * k + 1, 2, "120");
    g.aller(g.milieu + 4 * k + 1);
  }
  for (auto _ : state) {
    g.app.menuClick("mnuArriere");
    g.app.menuClick("mnuAvant");
  }
  if (g.app.song.table.get(g.milieu + 9, 2) != "120") state.SkipWithError("redo did not put the edit back");
}
BENCHMARK(BM_AnnulerRetablir)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// A row opened in the middle of the table (the rows below move down one),
// the move that follows it, and the undo that takes it away again.
void BM_InsererEtAnnuler(benchmark::State& state) {
  Grille g(static_cast<int>(state.range(0)));
  const int32_t avant = g.instantanes();
  for (auto _ : state) {
    g.app.song.LigneCurseur = g.milieu;
    g.app.grid.Inserer();
    g.aller(g.milieu);
    g.app.menuClick("mnuArriere");
  }
  if (g.app.song.NbreLignes != state.range(0)) state.SkipWithError("the row was not taken away");
  exigerInstantane(state, g, avant);
}
BENCHMARK(BM_InsererEtAnnuler)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// F5 on a note in the middle of the table, confirmed (the rows below move up
// one), and the undo that puts the row back.
void BM_SupprimerEtAnnuler(benchmark::State& state) {
  Grille g(static_cast<int>(state.range(0)));
  const int32_t note = g.milieu - (g.milieu - 3) % 4 + 2;  // the second note of a bar
  // The table as the bar count leaves it, as after any edit on the
  // durations screen: the labels it writes are those of the bar lines
  // already, so the count after F5 finds nothing to write.
  g.app.song.LigneCurseur = note;
  g.app.grid.ports().durations->Comptage();
  g.aller(note);
  const std::string ligne = g.app.song.table.get(note, 1);
  const int32_t avant = g.instantanes();
  const int64_t complets = g.app.durees.mesures.comptagesComplets();
  for (auto _ : state) {
    g.aller(note);
    g.t.dialogs.answers.push_back(plat::Answer::OK);
    g.fleche(plat::vk::F5);
    g.app.menuClick("mnuArriere");
    g.t.dialogs.shown.clear();
  }
  // Bar counts after F5 that read the whole table (the others read the rows
  // F5 and the undo changed).
  state.counters["comptages_complets"] = static_cast<double>(g.app.durees.mesures.comptagesComplets() - complets);
  if (g.app.song.NbreLignes != state.range(0) || g.app.song.table.get(note, 1) != ligne)
    state.SkipWithError("the row did not come back");
  exigerInstantane(state, g, avant);
}
BENCHMARK(BM_SupprimerEtAnnuler)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// The moves of the durations grid by key, each as the grid widget hands it
// on, back and forth so that the cursor stays about the middle of the table:
// F1 / F2 (next / previous bar), F12 (Goto, the row typed in its dialog),
// Page Down / Page Up, Ctrl+End / Ctrl+Home.
enum ToucheMouvement { kF1F2, kF12, kPages, kCtrlFin };
void BM_ToucheMouvement(benchmark::State& state, ToucheMouvement touche) {
  Grille g(static_cast<int>(state.range(0)));
  namespace vk = plat::vk;
  int64_t k = 0;
  for (auto _ : state) {
    const bool aller = (k++ / 30) % 2 == 0;
    switch (touche) {
      case kF1F2: g.fleche(aller ? vk::F1 : vk::F2); break;
      case kF12:
        g.t.dialogs.inputs.push_back(std::to_string(g.milieu + (k % 2) * 40));
        g.fleche(vk::F12);
        break;
      case kPages: g.fleche(aller ? vk::PageDown : vk::PageUp); break;
      case kCtrlFin: g.avecCtrl(k % 2 ? vk::End : vk::Home); break;
    }
    if (g.t.dialogs.shown.size() > 64) g.t.dialogs.shown.clear();
    benchmark::DoNotOptimize(g.app.song.LigneCurseur);
  }
  state.counters["ligne"] = g.app.song.LigneCurseur;
  if (touche == kCtrlFin && g.app.song.LigneCurseur != 1 && g.app.song.LigneCurseur != g.app.song.NbreLignes)
    state.SkipWithError("Ctrl+Home / Ctrl+End did not reach an end of the table");
}
BENCHMARK_CAPTURE(BM_ToucheMouvement, F1F2, kF1F2)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ToucheMouvement, F12, kF12)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ToucheMouvement, Pages, kPages)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ToucheMouvement, CtrlFin, kCtrlFin)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// Arrow keys on the velocities grid, with a mark list as long as the table
// (the marks' display and the undo check skip it while it is not written).
void BM_ToucheFlecheVelocites(benchmark::State& state) {
  Grille g(static_cast<int>(state.range(0)));
  tl::Song& s = g.app.song;
  g.app.screen.set(app::EcranVelocites);
  g.app.grid.preparerGrille(8);
  s.table.setColumns(8);
  for (int32_t r = 1; r <= s.NbreLignes; ++r) s.table.set(r, 2, (r - 3) % 4 == 0 ? "F1E" : "FM");
  s.MarquesLigne.assign(static_cast<size_t>(s.table.upperRow()) + 1, std::string());
  g.app.grid.creerAnneau(8);
  g.aller(g.milieu);
  int64_t k = 0;
  for (auto _ : state) {
    g.fleche((k++ / 30) % 2 == 0 ? 40 : 38);
    benchmark::DoNotOptimize(s.LigneCurseur);
  }
}
BENCHMARK(BM_ToucheFlecheVelocites)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// The grid widget painted into an image after each arrow key.
void BM_PeintureGrille(benchmark::State& state) {
  Grille g(static_cast<int>(state.range(0)));
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    state.SkipWithError("widgets need a QApplication");
    return;
  }
  plat::GridWidget w(g.fg);
  w.resize(520, 333);  // 7800 x 5000 twips
  QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
  int64_t k = 0;
  for (auto _ : state) {
    g.fleche((k++ / 30) % 2 == 0 ? 40 : 38);
    w.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PeintureGrille)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

}  // namespace
