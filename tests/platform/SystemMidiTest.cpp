// The real MIDI devices: the built-in synthesizer's rendering core rendered
// offline, and the device lists on a machine that may have no sound at all.
// The Qt side of MIDI input is tested in platform/qt/QtMidiInTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/ChargeurModule.h"
#include "platform/FluidSynthCore.h"
#include "platform/ModuleSon.h"
#include "platform/SortieModuleSon.h"
#include "platform/SystemMidiIn.h"
#include "platform/SystemMidiOut.h"
#include "support/TestApp.h"

namespace {

float crete(const std::vector<float>& l, const std::vector<float>& r) {
  float m = 0;
  for (size_t i = 0; i < l.size(); ++i) m = std::max({m, std::fabs(l[i]), std::fabs(r[i])});
  return m;
}

// Renders `seconds` of sound; the peak of it.
float rendre(plat::FluidSynthCore& core, double seconds) {
  const int frames = static_cast<int>(seconds * core.sampleRate());
  std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
  core.render(l.data(), r.data(), frames);
  return crete(l, r);
}

TEST(BuiltinSynthCore, ANoteOnSoundsAndItsNoteOffFallsSilent) {
  const std::string sf = plat::FluidSynthCore::findSoundfont();
  if (sf.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  plat::FluidSynthCore core;
  ASSERT_TRUE(core.load(sf));
  EXPECT_LT(rendre(core, 0.1), 1e-4f);
  struct Cas {
    const char* nom;
    int on, off;  // statuses; the note-off is (off, 60, 64)
  } cas[] = {{"note-off message", 0x90, 0x80}, {"note-on of velocity 0", 0x90, 0x90}, {"channel 10", 0x99, 0x89}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    core.message(c.on, 60, 100);
    EXPECT_GT(rendre(core, 0.2), 0.01f);
    core.message(c.off, 60, c.off == c.on ? 0 : 64);
    rendre(core, 3.0);  // the release
    EXPECT_LT(rendre(core, 0.1), 1e-4f);
  }
}

TEST(BuiltinSynthCore, SilenceStopsHeldNotesAndPedals) {
  const std::string sf = plat::FluidSynthCore::findSoundfont();
  if (sf.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  plat::FluidSynthCore core;
  ASSERT_TRUE(core.load(sf));
  core.message(0xB0, 64, 127);  // sustain pedal down
  core.message(0x90, 48, 100);
  core.message(0x80, 48, 64);  // held by the pedal
  rendre(core, 2.0);
  EXPECT_GT(rendre(core, 0.1), 1e-3f);
  core.silence();
  rendre(core, 2.0);  // what the reverberation still holds
  EXPECT_LT(rendre(core, 0.1), 1e-4f);
}

TEST(BuiltinSynthCore, AMissingOrBadSoundfontLoadsNothing) {
  testing_support::TempDir dir;
  auto ecrire = [&](const char* nom, const std::string& contenu) {
    const std::string p = (dir.path() / nom).string();
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(contenu.data(), 1, contenu.size(), f);
    std::fclose(f);
    return p;
  };
  const std::string autre = ecrire("other.sf2", "RIFF\x10\0\0\0WAVEnot a soundfont");
  const std::string tronque = ecrire("cut.sf2", std::string("RIFF\xff\0\0\0sfbkLIST\x04\0\0\0INFO", 24));
  for (const std::string& path : {std::string(), (dir.path() / "none.sf2").string(), autre, tronque}) {
    plat::FluidSynthCore core;
    EXPECT_FALSE(core.load(path)) << path;
    EXPECT_FALSE(core.ready());
    core.message(0x90, 60, 100);  // harmless
    float l[16] = {}, r[16] = {};
    core.render(l, r, 16);
  }
  EXPECT_EQ(plat::FluidSynthCore::findSoundfont({dir.path().string()}), "");
}

TEST(SystemMidiOutDevices, ListingAndOpeningNeverThrow) {
  plat::SystemMidiOut out;
  const int n = out.deviceCount();
  ASSERT_GE(n, 0);
  for (int d = 0; d < n; ++d) EXPECT_FALSE(out.deviceName(d).empty()) << d;
  EXPECT_EQ(out.deviceName(n), "");
  EXPECT_EQ(out.deviceName(-1), "");
  // Before any open, and for devices that do not exist.
  EXPECT_FALSE(out.isOpen());
  EXPECT_NE(out.shortMessage(0x403C90), 0);
  EXPECT_NE(out.open(n), 0);
  EXPECT_NE(out.open(-1), 0);
  EXPECT_FALSE(out.isOpen());
  EXPECT_EQ(out.close(), 0);
  if (out.hasBuiltinSynth()) {
    EXPECT_EQ(out.deviceName(0).rfind("FluidSynth", 0), 0u);
    EXPECT_EQ(out.open(0), 0);
    EXPECT_EQ(out.shortMessage(0x403C90), 0);
    EXPECT_EQ(out.close(), 0);
    EXPECT_FALSE(out.isOpen());
  }
}

TEST(SystemMidiOutDevices, WithoutSynthOrAlsaThereIsNoOutputAndTheProgramSaysSo) {
  plat::SystemMidiOut out({.builtinSynth = false, .alsa = false, .soundfont = {}});
  EXPECT_EQ(out.deviceCount(), 0);
  plat::SystemMidiIn in({.alsa = false});
  EXPECT_EQ(in.deviceCount(), 0);
  EXPECT_FALSE(in.open());
  EXPECT_FALSE(in.start());
  in.close();
  // The program's own path: the warning, and no output ready.
  testing_support::TestApp t;
  t.midiOut.names.clear();
  t->texts.at(571) = "no output";
  t->midiOut.chargerDialogue();
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{"no output"});
  EXPECT_FALSE(t->midiOut.MidiOutPret);
}

TEST(SystemMidiOutDevices, ASoundfontThatCannotBeReadHidesTheBuiltinSynth) {
  plat::SystemMidiOut out({.builtinSynth = true, .alsa = false, .soundfont = "/nonexistent/none.sf2"});
  EXPECT_FALSE(out.hasBuiltinSynth());
  EXPECT_EQ(out.deviceCount(), 0);
}

// The program's outputs come from the sound module beside the binary, loaded
// on a worker: the same devices as SystemMidiOut's with the same options.
TEST(SoundModule, TheModuleBesideTheProgramGivesTheOutputs) {
  struct Cas {
    bool synth, alsa;
    const char* soundfont;
  };
  for (const Cas& c :
       {Cas{false, false, ""}, Cas{false, true, ""}, Cas{true, false, "/nonexistent/none.sf2"}, Cas{true, true, ""}}) {
    SCOPED_TRACE(testing::Message() << c.synth << c.alsa << c.soundfont);
    plat::SystemMidiOut direct({.builtinSynth = c.synth, .alsa = c.alsa, .soundfont = c.soundfont});
    plat::SortieModuleSon out({.dossiers = {}, .builtinSynth = c.synth, .alsa = c.alsa, .soundfont = c.soundfont});
    out.prepareInBackground();
    ASSERT_TRUE(out.charge()) << out.erreur();
    EXPECT_EQ(out.erreur(), "");
    ASSERT_EQ(out.deviceCount(), direct.deviceCount());
    for (int d = 0; d < out.deviceCount(); ++d) EXPECT_EQ(out.deviceName(d), direct.deviceName(d));
    if (direct.hasBuiltinSynth()) {
      EXPECT_EQ(out.open(0), 0);
      EXPECT_TRUE(out.isOpen());
      EXPECT_EQ(out.scheduledMessage(0x403C90, 0), 0);
      EXPECT_EQ(out.close(), 0);
    }
    EXPECT_FALSE(out.isOpen());
  }
}

// Without its module (none in the folders, a file that is no library, a
// library without the entry) the program lists no output, plays nothing
// and says why; nothing throws or crashes.
TEST(SoundModule, WithoutTheModuleTheProgramIsSilentAndSaysWhy) {
  testing_support::TempDir vide, faux, autre;
  {
    std::FILE* f = std::fopen((faux.path() / plat::kFichierModuleSon).c_str(), "wb");
    for (int i = 0; i < 64; ++i) std::fputs("not a library\n", f);
    std::fclose(f);
  }
  // A real library without the entry: the maths library.
  std::filesystem::create_symlink("/lib/x86_64-linux-gnu/libm.so.6", autre.path() / plat::kFichierModuleSon);
  struct Cas {
    std::filesystem::path dossier;
    const char* raison;
  };
  for (const Cas& c :
       {Cas{vide.path(), "not found"}, Cas{faux.path(), "invalid ELF header"}, Cas{autre.path(), "no entry"}}) {
    SCOPED_TRACE(c.dossier.string());
    for (bool enFond : {false, true}) {
      plat::SortieModuleSon out({.dossiers = {c.dossier}, .builtinSynth = true, .alsa = true, .soundfont = {}});
      // Nothing open before the module answered, and no wait for it.
      EXPECT_FALSE(out.isOpen());
      EXPECT_NE(out.shortMessage(0x403C90), 0);
      EXPECT_EQ(out.close(), 0);
      if (enFond) out.prepareInBackground();
      EXPECT_EQ(out.deviceCount(), 0);
      EXPECT_FALSE(out.charge());
      EXPECT_NE(out.erreur().find(c.raison), std::string::npos) << out.erreur();
      EXPECT_EQ(out.deviceName(0), "");
      EXPECT_NE(out.open(0), 0);
      EXPECT_FALSE(out.isOpen());
      EXPECT_NE(out.shortMessage(0x403C90), 0);
      EXPECT_NE(out.scheduledMessage(0x403C90, 5), 0);
      out.cancelAfter(0);
      EXPECT_EQ(out.lookAheadMs(), 0);
      EXPECT_EQ(out.close(), 0);
    }
  }
}

// Each entry of the module answers only a caller of its own version; the
// input ports open where the sequencer does, and nothing throws.
TEST(SoundModule, EachEntryAnswersOnlyItsOwnVersion) {
  const plat::ModuleCharge sortie = plat::chargerModule(plat::kFichierModuleSon, plat::kEntreeModuleSon);
  ASSERT_NE(sortie.entree, nullptr) << sortie.erreur;
  plat::OptionsModuleSon o;
  o.version = plat::kVersionModuleSon + 1;
  EXPECT_EQ(reinterpret_cast<plat::EntreeModuleSon>(sortie.entree)(&o), nullptr);
  const plat::ModuleCharge entree = plat::chargerModule(plat::kFichierModuleSon, plat::kEntreePortsEntree);
  ASSERT_NE(entree.entree, nullptr) << entree.erreur;
  auto ports = reinterpret_cast<plat::EntreePortsEntree>(entree.entree);
  EXPECT_EQ(ports(plat::kVersionModuleSon + 1), nullptr);
  // Without the sequencer device the ports are not even tried (the ALSA
  // library would only complain on the terminal).
  if (!std::filesystem::exists("/dev/snd/seq")) return;
  std::unique_ptr<plat::PortsEntreeMidi> p(ports(plat::kVersionModuleSon));
  if (p) {
    const int n = p->count();
    EXPECT_GE(n, 0);
    EXPECT_EQ(p->name(-1), "");
    EXPECT_EQ(p->name(n), "");
    EXPECT_FALSE(p->open(n, [](int, int, int) {}));
    p->close();
  }
}

}  // namespace
