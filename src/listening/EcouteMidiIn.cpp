/*
 * Plays a MIDI keyboard live through the MIDI output, on one chosen channel and with one General
 * MIDI instrument. Opening the screen starts the input, lays out the controls and selects a
 * channel and then an instrument, in that order, because the program change is sent on the current
 * channel. After that, incoming messages pass through a filter on CanalEcoute and are forwarded,
 * while enCours_ counts the notes still sounding per channel and pitch. Leaving, or changing the
 * input device, stops the input first and then uses those counts to silence what is left.
 */
#include "listening/EcouteMidiIn.h"

#include <string>

#include "context/Context.h"
#include "listening/Ecoute.h"
#include "midi/MidiOut.h"
#include "platform/Form.h"

namespace listening {

namespace {

// Status bytes for channel index 0; adding the index gives the real status, so a note-on for index
// 1 is 144 + 1 = 145.
constexpr int kNoteOff = 128, kNoteOn = 144, kProgramme = 192;
constexpr int kCanaux = 16;
// The list offers more items than MIDI has channels: items 17 to 32 give indexes 16 to 31, which
// the handlers below ignore.
constexpr int kItemsCanal = 32;
constexpr int kHautbois = 68;  // "Oboe", chosen at the start

}  // namespace

// The position in the table is the program number sent to the synthesizer, counted from 0, so the
// order must not change. "Oboe" follows 17 rows of four names, hence 68.
const std::array<const char*, 128>& instrumentsGM() {
  static const std::array<const char*, 128> noms = {
      "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
      "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi",
      "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
      "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
      "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
      "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
      "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
      "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar harmonics",
      "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
      "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
      "Violin", "Viola", "Cello", "Contrabass",
      "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
      "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2",
      "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
      "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
      "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2",
      "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
      "Oboe", "English Horn", "Bassoon", "Clarinet",
      "Piccolo", "Flute", "Recorder", "Pan Flute",
      "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
      "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
      "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
      "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
      "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
      "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
      "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
      "Sitar", "Banjo", "Shamisen", "Koto",
      "Kalimba", "Bag pipe", "Fiddle", "Shanai",
      "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
      "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
      "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
      "Telephone Ring", "Helicopter", "Applause", "Gunshot"};
  return noms;
}

// Brings the input to the running state (2) from closed (0) or merely open (1), and returns false
// when there is no device or a step fails.
bool EcouteMidiIn::ouvrirEntree() {
  plat::MidiInBackend& in = e_.app.svc.midiIn;
  if (in.deviceCount() < 1) return false;
  // An input already running is left as it is.
  if (in.state() == 0 && !in.open()) return false;
  // A failed start closes the input again, so that it is not left open without running.
  if (in.state() != 2 && !in.start()) {
    in.close();
    return false;
  }
  // Kept so that peripheriquesChoisis can tell whether the device has changed since.
  ouverteSur_ = in.currentDevice();
  return true;
}

void EcouteMidiIn::EcouterSansMiseEnMem() {
  app::Context& a = e_.app;
  plat::Form& f = a.form;
  midi::MidiOut& out = e_.midiOut;
  const double F = a.surface.FacteurEchelle, G = a.surface.FacteurLargeur;

  // MIDI out first (the device dialog may choose another input), then the
  // input. With no input the device dialog opens all the same, the start
  // screen having no menu to reach it; without one still, nothing to
  // listen to: the start screen stays and says how to come back here.
  if (a.svc.midiIn.deviceCount() >= 1) out.ouvrirDepuisEcran();
  else out.mnuSynthClick();
  // The input is only tried once MidiInPresent is set, and a failure returns before any control or
  // screen state has been touched.
  if (!out.MidiInPresent || !ouvrirEntree()) {
    // The menu names are read from the menus themselves, so the message matches what the user
    // sees.
    auto legende = [&](const char* menu) { return plat::withoutAccessKeys(f.menu(menu).caption); };
    a.svc.dialogs.message(app::texteSansEntreeMidi(legende("mnuEcouterMidiIn"), legende("mnuMidiIn"), a.Langue),
                          plat::Buttons::OK, a.texts[572]);
    return;
  }
  a.screen.EcranRetourAide = app::EcranEcouteMidiIn;
  a.screen.set(app::EcranEcouteMidiIn);
  enCours_ = {};

  // Button 0 is kept: it becomes the return button below.
  for (int i = 1; i <= 16; ++i) f.unload("cmdBouton", i);
  f.caption = std::string("Trelludio : ") + kTitreEcouteMidiIn;
  for (const char* m : {"mnuSynth", "mnuEcran1"}) f.menu(m).visible = true;
  f.menu("mnuMidiIn").visible = false;

  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.r = {100, 100, plat::kLogicalHeight / 2, plat::kLogicalWidth - 100};
  aide.border = false;
  aide.backColor = plat::kWindowColour;
  aide.foreColor = plat::kBlack;
  aide.bold = false;
  aide.alignment = 0;
  aide.fontSize = a.taille(7);
  aide.caption = a.texts[861];
  aide.visible = true;

  plat::Control& cadre = f.ctl("Frame5");
  cadre.r = {4600, 100, 3300, 3000};
  cadre.caption.clear();
  cadre.visible = true;
  // The piano's track choices share the frame; they have no part here.
  for (const char* n : {"optContinuerPiste", "optPisteVierge", "cmdOKPiste"}) f.ctl(n).visible = false;
  plat::Control& canaux = f.ctl("lstListe");
  canaux.r = {400, 100, 4000, 2200};
  canaux.fontSize = a.taille(7, 1);
  canaux.visible = true;
  plat::Control& legende = f.ctl("lblLabelPiste");
  legende.r = {static_cast<int>(cadre.r.height / 2 * F), static_cast<int>(cadre.r.width / 2 * G),
               static_cast<int>(cadre.r.height / 2 * F), static_cast<int>(cadre.r.width / 2.5 * G)};
  legende.caption = a.texts[863];
  legende.fontSize = a.taille(8);
  legende.visible = true;

  a.song.NbrePistes = 1;
  a.song.PisteCourante = 1;
  canaux.items.clear();
  for (int i = 1; i <= kItemsCanal; ++i) canaux.items.push_back((i < 10 ? "   " : " ") + std::to_string(i));
  // Index 1 is the second item, so listening starts on the channel shown as 2. The handler call
  // copies it to CanalEcoute, which lstPisteClick needs further down.
  canaux.listIndex = 1;
  lstListeClick();

  plat::Control& instruments = f.ctl("lstPiste", 0);
  instruments.items.assign(instrumentsGM().begin(), instrumentsGM().end());
  instruments.r = {cadre.r.top, cadre.r.left + cadre.r.width + 200, cadre.r.height, plat::kLogicalWidth / 3};
  instruments.enabled = true;
  instruments.visible = true;
  instruments.fontSize = a.taille(8);
  instruments.listIndex = kHautbois;
  lstPisteClick();

  plat::Control& retour = f.ctl("cmdBouton", 0);
  retour.r = {cadre.r.top + cadre.r.height / 2, instruments.r.left + instruments.r.width + 200, 500,
              plat::kLogicalWidth / 5};
  retour.caption = a.texts[181];
  retour.visible = true;
  retour.enabled = true;
  for (int i = 1; i <= 6; ++i) f.unload("lblLabel", i);
  f.setFocus("lstListe");
}

// Forwards only note-ons and note-offs of the chosen channel. With CanalEcoute at 1, statuses 145
// and 129 pass; 146 or a program change is dropped.
void EcouteMidiIn::message(int statut, int d1, int d2) {
  const int c = CanalEcoute;
  if (c < 0 || c >= kCanaux) return;
  const bool noteOn = statut == kNoteOn + c;
  if ((!noteOn && statut != kNoteOff + c) || d1 < 0 || d1 > 127) return;
  const int32_t envoyee = e_.midiOut.EnvoyerMidi(statut, d1, d2);
  int32_t& sonne = enCours_[static_cast<size_t>(c)][static_cast<size_t>(d1)];
  // A note-on counts as sounding only if the send returned a positive value; otherwise it is
  // treated like a note-off and takes one away, never going below zero.
  if (noteOn && envoyee > 0) ++sonne;
  else if (sonne > 0) --sonne;
}

// The list index, counted from 0, is used directly as the channel index.
void EcouteMidiIn::lstListeClick() { CanalEcoute = static_cast<int16_t>(e_.app.form.ctl("lstListe").listIndex); }

void EcouteMidiIn::lstPisteClick() {
  const int programme = e_.app.form.ctl("lstPiste", 0).listIndex;
  // A channel item beyond 16 has no channel to set.
  if (!e_.midiOut.MidiOutPret || CanalEcoute < 0 || CanalEcoute >= kCanaux) return;
  e_.midiOut.EnvoyerMidi(kProgramme + CanalEcoute, programme, 0);
}

// The input stops before the notes are released, so that no new key adds to the counts meanwhile.
void EcouteMidiIn::quitter() {
  plat::MidiInBackend& in = e_.app.svc.midiIn;
  if (e_.midiOut.MidiInPresent) {
    if (in.state() == 2) in.stop();
    if (in.state() >= 1) in.close();
  }
  // A key held while leaving would sound on for ever.
  relacherNotes();
}

// Sends one note-on with velocity 0, which MIDI defines as a note-off, for each counted note-on: a
// count of 2 gives two messages. The loop runs on the counter itself, so the table ends up all
// zero.
void EcouteMidiIn::relacherNotes() {
  for (int c = 0; c < kCanaux; ++c)
    for (int p = 0; p < 128; ++p)
      for (int32_t& n = enCours_[static_cast<size_t>(c)][static_cast<size_t>(p)]; n > 0; --n)
        e_.midiOut.EnvoyerMidi(kNoteOn + c, p, 0);
}

// An input still running on the same device is left alone and its held notes keep their counts;
// otherwise it is closed and reopened, with a message if that fails.
void EcouteMidiIn::peripheriquesChoisis() {
  app::Context& a = e_.app;
  plat::MidiInBackend& in = a.svc.midiIn;
  if (e_.midiOut.MidiInPresent && (in.state() != 2 || in.currentDevice() != ouverteSur_)) {
    // The keyboard left no longer sends its note-offs.
    if (in.state() == 2) in.stop();
    if (in.state() >= 1) in.close();
    relacherNotes();
    if (!ouvrirEntree()) a.svc.dialogs.message(a.texts[574], plat::Buttons::OK, a.texts[572]);
  }
  // The output may be another synthesizer: the instrument again.
  lstPisteClick();
}

// Sets again the captions taken from a.texts, with the same indexes as when the screen was laid
// out; the instrument names are fixed and stay as they are.
void EcouteMidiIn::Traduire() {
  app::Context& a = e_.app;
  a.form.ctl("lblLabel", 0).caption = a.texts[861];
  a.form.ctl("cmdBouton", 0).caption = a.texts[181];
  a.form.ctl("lblLabelPiste").caption = a.texts[863];
}

}  // namespace listening
