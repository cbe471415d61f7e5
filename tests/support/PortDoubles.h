// Stand-ins for the ports of subsystems that a test watches: each port call
// goes to the function the test set, and to the port that was installed
// before when the test set none. Every method of a port is overridden (the
// ports are pure virtual). Installed on an App
// for the life of the object; the wiring's ports come back afterwards.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/App.h"
#include "context/Ports.h"
#include "grid/Ports.h"

namespace testing_support {

// Watches port calls by swapping whole port tables. The constructor copies the grid's table and
// the App's, builds one double over each port it replaces, then installs the doubles; the
// destructor puts both copies back. A double looks at its std::function at the moment of the call,
// so a test may set, change or clear one at any time after construction. The App keeps pointers
// into this object, so it must outlive it, and two of these on one App must end in reverse order,
// as the second saved the first one's doubles.
class PortDoubles {
 public:
  // --- The grid's ports ---
  std::function<void(const std::string& car, int& keyAscii)> TraiterToucheDurees;
  // The key code is passed by reference: a function that sets it to 0 hands 0 back to the grid's
  // caller, just as the real port could. One that takes it by value still fits the type but can no
  // longer change the key.
  std::function<void(int index, int& keyCode, int shift)> commandesDurees;
  std::function<void(int keyCode, int shift)> commandesTransposition, commandesRechercheMK;
  std::function<void(const std::string& car)> plusMoinsCar;
  // What this function returns is what the grid receives as the port's answer. An empty
  // std::function is never called; it sends the call on.
  std::function<std::string()> NbreMesures;

  // Here the key is a copy, unlike in TraiterToucheDurees, so a change made by the function goes
  // nowhere.
  std::function<void(const std::string& car, int keyAscii)> VervolgFg2KeyPressTempo;
  std::function<void(int keyCode, int shift)> SuiteFg2KeyUp;
  std::function<void(int index, int& keyCode, int shift)> commandesVelocites;
  std::function<void()> Decor, CompleterLignePed;

  // Two separate functions share this declaration: setting ecouteKeyPress leaves optMKeyPress with
  // the former port.
  std::function<void(int keyAscii)> ecouteKeyPress, optMKeyPress;
  std::function<void(int keyCode, int shift)> commandesEcoute;
  std::function<void(int32_t mesure)> NiemeF1EecouterDur;

  std::function<void()> effacerMarqueStop, AfficherEcranKeyPcPic4;
  std::function<void(int keyAscii)> Picture4KeyPress, PartitionKeyPress;
  std::function<void(int keyCode, int shift)> Picture4KeyUp;
  // The bar number is in and out: what the function writes to it is what the caller goes on with.
  std::function<void(int32_t& mesure)> AfficherPartitionEnNMes;

  std::function<void(int index)> boutonPiano;
  std::function<void(int32_t& pitchClass)> Alterer;
  std::function<int32_t(int32_t entree)> marqueAccordKeyPC;
  std::function<void(int32_t ligne)> Situation;

  std::function<void(int keyCode, int shift)> txtPalmKeyUp;
  std::function<void(std::string& line)> NmesureNdureePalmVelo;

  // --- The main window's ports ---
  std::function<bool()> phrasesEnLecture;
  // A function set here replaces the former port's work and does not add to it. A test that wants
  // both must keep the former port before building this object. Calling
  // a.ports.score->EnregistrerSousSco() from within the function would come back to the double and
  // so to the function, without end.
  std::function<void()> Interrompre, EnregistrerSousSco, Load_Tempo, dessinerPorteeKeyPC;
  std::function<void()> DemarrerEncodagePiano, OuvrirMidDefinitif, demarrerEnregistrementPianiste;

  // The saved tables must be filled before the doubles, which bind to the ports those tables point
  // to. Each pointer followed here must be non-null, so the App has to be wired first. The
  // references are bound once: a port put in the App's tables later is not the one the doubles
  // forward to.
  explicit PortDoubles(app::App& a)
      : app_(a), grille_(a.grid.ports()), fenetre_(a.ports), durees_(*this, *grille_.durations),
        velocites_(*this, *grille_.velocities), ecoute_(*this, *grille_.listening), partition_(*this, *grille_.score),
        saisie_(*this, *grille_.pitch), fenetreGrille_(*this, *grille_.window), blocNotes_(*this, *grille_.notepad), phrases_(*this, *fenetre_.phrases),
        fichiersPartition_(*this, *fenetre_.score), velocitesEcran_(*this, *fenetre_.velocities),
        saisieEcran_(*this, *fenetre_.pitch), pianoEcran_(*this, *fenetre_.piano), ecouteEcran_(*this, *fenetre_.listening) {
    // Worked on as a copy, so that grille_ keeps the former pointers for the destructor. An entry
    // not assigned below goes back to the grid unchanged.
    grid::Ports g = grille_;
    g.durations = &durees_;
    g.velocities = &velocites_;
    g.listening = &ecoute_;
    g.score = &partition_;
    g.pitch = &saisie_;
    g.notepad = &blocNotes_;
    g.window = &fenetreGrille_;
    // The grid takes its table through this call, so nothing changes for it until all seven
    // pointers are set.
    a.grid.brancherPorts(g);
    // A reference this time: each assignment below takes effect in the App at once. Entries not
    // named, such as ports.durations, keep their port.
    app::Ports& f = a.ports;
    f.phrases = &phrases_;
    f.score = &fichiersPartition_;
    f.velocities = &velocitesEcran_;
    f.pitch = &saisieEcran_;
    f.piano = &pianoEcran_;
    f.listening = &ecouteEcran_;
  }
  // Runs before the members are destroyed, so the App has stopped pointing at the doubles when
  // they go. Whole tables are put back, which also undoes any other port change made in the
  // meantime.
  ~PortDoubles() {
    app_.grid.brancherPorts(grille_);
    app_.ports = fenetre_;
  }
  // A copy's doubles would still refer to the functions of the first object, and both destructors
  // would restore the tables.
  PortDoubles(const PortDoubles&) = delete;
  PortDoubles& operator=(const PortDoubles&) = delete;

 private:
  // The common part of the doubles: it derives from the port's interface, so its address can go in
  // the table, and holds the way back to the functions and to the former port. It owns neither.
  template <class Port>
  struct Double : Port {
    // The parameters hide the members of the same name; in d(d) the outer one is the member and
    // the inner one the parameter.
    Double(PortDoubles& d, Port& avant) : d(d), avant(avant) {}
    PortDoubles& d;
    Port& avant;
  };

  struct Durees : Double<grid::DurationsPort> {
    using Double::Double;
    // The method and the std::function share a name, so the d. in front matters: without it the
    // method would call itself. The key goes on by reference on both branches, so a change reaches
    // the caller whichever one runs.
    void TraiterToucheDurees(const std::string& car, int& k) override {
      d.TraiterToucheDurees ? d.TraiterToucheDurees(car, k) : avant.TraiterToucheDurees(car, k);
    }
    void commandesDurees(int i, int& k, int s) override {
      d.commandesDurees ? d.commandesDurees(i, k, s) : avant.commandesDurees(i, k, s);
    }
    void commandesTransposition(int k, int s) override {
      d.commandesTransposition ? d.commandesTransposition(k, s) : avant.commandesTransposition(k, s);
    }
    void commandesRechercheMK(int k, int s) override {
      d.commandesRechercheMK ? d.commandesRechercheMK(k, s) : avant.commandesRechercheMK(k, s);
    }
    // Forwarded with no function to set. To watch such a call, add a std::function above and
    // choose between it and avant as the neighbouring methods do.
    void recadrerMidi() override { avant.recadrerMidi(); }
    void echapSaisieImport() override { avant.echapSaisieImport(); }
    void plusMoinsCar(const std::string& c) override { d.plusMoinsCar ? d.plusMoinsCar(c) : avant.plusMoinsCar(c); }
    void staccato(const std::string& c) override { avant.staccato(c); }
    void Descendre() override { avant.Descendre(); }
    void stockerTexteDurees(bool f) override { avant.stockerTexteDurees(f); }
    void supprimerArmaturesDoubles(int32_t l) override { avant.supprimerArmaturesDoubles(l); }
    std::string NbreMesures() override { return d.NbreMesures ? d.NbreMesures() : avant.NbreMesures(); }
    // Both the result and the text written to label come from the former port.
    bool nomMesure(int32_t k, std::string& label) override { return avant.nomMesure(k, label); }
    void dieseBemol() override { avant.dieseBemol(); }
    bool sortieRechercheMK(int k, int s) override { return avant.sortieRechercheMK(k, s); }
    void Comptage() override { avant.Comptage(); }
  };
  struct Velocites : Double<grid::VelocitiesPort> {
    using Double::Double;
    void VervolgFg2KeyPressTempo(const std::string& c, int k) override {
      d.VervolgFg2KeyPressTempo ? d.VervolgFg2KeyPressTempo(c, k) : avant.VervolgFg2KeyPressTempo(c, k);
    }
    void SuiteFg2KeyUp(int k, int s) override { d.SuiteFg2KeyUp ? d.SuiteFg2KeyUp(k, s) : avant.SuiteFg2KeyUp(k, s); }
    void commandesVelocites(int i, int& k, int s) override {
      d.commandesVelocites ? d.commandesVelocites(i, k, s) : avant.commandesVelocites(i, k, s);
    }
    void Decor() override { d.Decor ? d.Decor() : avant.Decor(); }
    void CompleterLignePed() override { d.CompleterLignePed ? d.CompleterLignePed() : avant.CompleterLignePed(); }
    void pedaleInsert() override { avant.pedaleInsert(); }
    void SuitePoserPed() override { avant.SuitePoserPed(); }
    void AfficherArpege() override { avant.AfficherArpege(); }
  };
  struct Ecoute : Double<grid::ListeningPort> {
    using Double::Double;
    void ecouteKeyPress(int k) override { d.ecouteKeyPress ? d.ecouteKeyPress(k) : avant.ecouteKeyPress(k); }
    void optMKeyPress(int k) override { d.optMKeyPress ? d.optMKeyPress(k) : avant.optMKeyPress(k); }
    void commandesEcoute(int k, int s) override {
      d.commandesEcoute ? d.commandesEcoute(k, s) : avant.commandesEcoute(k, s);
    }
    void NiemeF1EecouterDur(int32_t m) override {
      d.NiemeF1EecouterDur ? d.NiemeF1EecouterDur(m) : avant.NiemeF1EecouterDur(m);
    }
  };
  struct Partition : Double<grid::ScorePanePort> {
    using Double::Double;
    void effacerMarqueStop() override { d.effacerMarqueStop ? d.effacerMarqueStop() : avant.effacerMarqueStop(); }
    void AfficherEcranKeyPcPic4() override {
      d.AfficherEcranKeyPcPic4 ? d.AfficherEcranKeyPcPic4() : avant.AfficherEcranKeyPcPic4();
    }
    void Picture4KeyPress(int k) override { d.Picture4KeyPress ? d.Picture4KeyPress(k) : avant.Picture4KeyPress(k); }
    void PartitionKeyPress(int k) override {
      d.PartitionKeyPress ? d.PartitionKeyPress(k) : avant.PartitionKeyPress(k);
    }
    void Picture4KeyUp(int k, int s) override { d.Picture4KeyUp ? d.Picture4KeyUp(k, s) : avant.Picture4KeyUp(k, s); }
    void AfficherPartitionEnNMes(int32_t& m) override {
      d.AfficherPartitionEnNMes ? d.AfficherPartitionEnNMes(m) : avant.AfficherPartitionEnNMes(m);
    }
    void marquesAutomatiques(int k, int s) override { avant.marquesAutomatiques(k, s); }
    void commandesCtrlQ(int k, int s) override { avant.commandesCtrlQ(k, s); }
    bool touchesPages(int k, int s) override { return avant.touchesPages(k, s); }
    void Picture4MouseUp(int b, int s, int x, int y) override { avant.Picture4MouseUp(b, s, x, y); }
    void AfficherEcranDureesPic4() override { avant.AfficherEcranDureesPic4(); }
    void AfficherEcranTempoPic4() override { avant.AfficherEcranTempoPic4(); }
    void AfficherEcranEcouterPic4() override { avant.AfficherEcranEcouterPic4(); }
    void AfficherEcranPhrasesPic4() override { avant.AfficherEcranPhrasesPic4(); }
    void AfficherMesureEtPortee(std::string& l) override { avant.AfficherMesureEtPortee(l); }
    void AfficherMesureJouee(int32_t m) override { avant.AfficherMesureJouee(m); }
  };
  struct Saisie : Double<grid::PitchEntryPort> {
    using Double::Double;
    void boutonPiano(int i) override { d.boutonPiano ? d.boutonPiano(i) : avant.boutonPiano(i); }
    void Alterer(int32_t& c) override { d.Alterer ? d.Alterer(c) : avant.Alterer(c); }
    // With a function set, the former port is not asked at all: one that returns 3 gives the grid
    // 3 for any entry.
    int32_t marqueAccordKeyPC(int32_t e) override {
      return d.marqueAccordKeyPC ? d.marqueAccordKeyPC(e) : avant.marqueAccordKeyPC(e);
    }
    // The calls no test watches go straight to the installed port.
    void FormKeyDown(int k, int s) override { avant.FormKeyDown(k, s); }
    int AlterationLocale(int32_t r) override { return avant.AlterationLocale(r); }
    void quitterLigneK(int32_t l) override { avant.quitterLigneK(l); }
    void AfficherBouleKeyPC(int32_t l, const std::string& n) override { avant.AfficherBouleKeyPC(l, n); }
    void AfficherEndroitKey() override { avant.AfficherEndroitKey(); }
    void PorteeClefSol() override { avant.PorteeClefSol(); }
    void PorteeClefFa() override { avant.PorteeClefFa(); }
    void PorteeClefUt() override { avant.PorteeClefUt(); }
    int32_t mesureKeyPC(int32_t e) override { return avant.mesureKeyPC(e); }
    int32_t mesureKeyPCAuDessus(int32_t e) override { return avant.mesureKeyPCAuDessus(e); }
    int32_t codeKeyPC(int32_t e) override { return avant.codeKeyPC(e); }
    int32_t nbreEntreesKeyPC() override { return avant.nbreEntreesKeyPC(); }
    void ajouterNoteClefInconnue(const std::string& label) override { avant.ajouterNoteClefInconnue(label); }
  };
  struct Fenetre : Double<grid::WindowPort> {
    using Double::Double;
    void Situation(int32_t l) override { d.Situation ? d.Situation(l) : avant.Situation(l); }
    void LabelAideDansClipboard() override { avant.LabelAideDansClipboard(); }
    bool marqueDebutPortee(int32_t m, std::string& t) override { return avant.marqueDebutPortee(m, t); }
  };
  struct BlocNotes : Double<grid::NotepadPort> {
    using Double::Double;
    void txtPalmKeyUp(int k, int s) override { d.txtPalmKeyUp ? d.txtPalmKeyUp(k, s) : avant.txtPalmKeyUp(k, s); }
    void NmesureNdureePalmVelo(std::string& l) override {
      d.NmesureNdureePalmVelo ? d.NmesureNdureePalmVelo(l) : avant.NmesureNdureePalmVelo(l);
    }
    void AfficherErreurKeyOuFg2PalmDurees() override { avant.AfficherErreurKeyOuFg2PalmDurees(); }
    void PositionnerTxtPalm(int32_t& l) override { avant.PositionnerTxtPalm(l); }
    void compteursHorsGrille() override { avant.compteursHorsGrille(); }
  };
  // From here on the doubles stand in for the App's own ports, installed in a.ports and not
  // through brancherPorts.
  struct Phrases : Double<app::PhrasesScreen> {
    using Double::Double;
    // The method is const, yet it may call both: d and avant are references, and const does not
    // extend to what they refer to.
    bool phrasesEnLecture() const override {
      return d.phrasesEnLecture ? d.phrasesEnLecture() : avant.phrasesEnLecture();
    }
    void Interrompre() override { d.Interrompre ? d.Interrompre() : avant.Interrompre(); }
    void lstPisteKeyDown(int i, int k, int s) override { avant.lstPisteKeyDown(i, k, s); }
    void lstPisteKeyPress(int i, int k) override { avant.lstPisteKeyPress(i, k); }
  };
  struct FichiersPartition : Double<app::ScoreFiles> {
    using Double::Double;
    void EnregistrerSousSco() override {
      d.EnregistrerSousSco ? d.EnregistrerSousSco() : avant.EnregistrerSousSco();
    }
    void OuvrirSco() override { avant.OuvrirSco(); }
  };
  struct VelocitesEcran : Double<app::VelocitiesScreen> {
    using Double::Double;
    void Load_Tempo() override { d.Load_Tempo ? d.Load_Tempo() : avant.Load_Tempo(); }
    void demarrerEnregistrementPianiste() override {
      d.demarrerEnregistrementPianiste ? d.demarrerEnregistrementPianiste() : avant.demarrerEnregistrementPianiste();
    }
  };
  struct PianoEcran : Double<app::PianoScreen> {
    using Double::Double;
    void DemarrerEncodagePiano() override {
      d.DemarrerEncodagePiano ? d.DemarrerEncodagePiano() : avant.DemarrerEncodagePiano();
    }
  };
  struct SaisieEcran : Double<app::PitchEntryScreens> {
    using Double::Double;
    void PreparerEcranKeyPC() override { avant.PreparerEcranKeyPC(); }
    void dessinerPorteeKeyPC() override {
      d.dessinerPorteeKeyPC ? d.dessinerPorteeKeyPC() : avant.dessinerPorteeKeyPC();
    }
  };

  struct EcouteEcran : Double<app::ListeningScreen> {
    using Double::Double;
    void OuvrirMidDefinitif() override { d.OuvrirMidDefinitif ? d.OuvrirMidDefinitif() : avant.OuvrirMidDefinitif(); }
    void fermeture() override { avant.fermeture(); }
  };

  // Members are initialised in the order declared here, whatever the constructor's list says: the
  // two saved tables must stay above the doubles, which read them.
  app::App& app_;
  // Used twice: as the source of the ports the doubles forward to, and as what the destructor
  // gives back.
  grid::Ports grille_;
  app::Ports fenetre_;
  Durees durees_;
  Velocites velocites_;
  Ecoute ecoute_;
  Partition partition_;
  Saisie saisie_;
  // The double of the grid's window port; fenetre_ above is the App's saved table, not a double.
  Fenetre fenetreGrille_;
  BlocNotes blocNotes_;
  Phrases phrases_;
  FichiersPartition fichiersPartition_;
  VelocitesEcran velocitesEcran_;
  SaisieEcran saisieEcran_;
  PianoEcran pianoEcran_;
  EcouteEcran ecouteEcran_;
};

}  // namespace testing_support
