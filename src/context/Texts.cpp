/*
 * Holds the numbered text table and words the messages about refused files and missing MIDI input.
 * Babel fills the table in passes: it reads the embedded French items in order, reworks a few
 * entries that need a special layout, then lets completerTextesAide fill what is still empty. The
 * message functions do not touch the table: they pick French, Dutch or English wording through
 * enLangue. For a refused file, causeRefus looks the reason up in kRaisons, and raisonRefus adds
 * the line saying that the work is unchanged.
 */
#include "context/Texts.h"
#include "context/LectureTraduction.h"

#include <QByteArray>
#include <QResource>
#include <cstring>
#include <iterator>
#include <utility>

#include "context/TextesAide.h"
#include "common/TextItems.h"

namespace app {

namespace {
// operator[] returns a reference, so the empty text for a number outside the table must be an
// object that outlives the call.
const std::string kEmpty;

constexpr std::string_view kCrLf = "\r\n";
// "ÄÅ" in UTF-8: the line-break mark of the text-table files.
// The French table cannot hold a double quote; entry 319 writes its one
// double quote as a closing curly quote (U+201D).
constexpr std::string_view kGuillemetFichier = "\xE2\x80\x9D";
constexpr int kTexteAvecGuillemet = 319;

// Text before and after the first line break ("" after when there is none).
std::pair<std::string_view, std::string_view> deuxLignes(std::string_view text) {
  // Only the first break splits: "a", CR LF, "b", CR LF, "c" gives "a" and the rest with its own
  // break. Both parts are views into `text`, which must stay unchanged while they are used.
  size_t p = text.find(kCrLf);
  if (p == std::string_view::npos) return {text, {}};
  return {text.substr(0, p), text.substr(p + kCrLf.size())};
}

// The calibration prompts stand low in a large label: seven line breaks,
// 75 spaces, the first line, three line breaks, 75 spaces, the second line.
std::string aideCalibrage(std::string_view lignes) {
  auto [premiere, seconde] = deuxLignes(lignes);
  const std::string marge(75, ' ');
  std::string out;
  // Ten breaks are the seven above and the three between the lines: 20 bytes, plus 150 spaces,
  // plus the two lines.
  out.reserve(10 * kCrLf.size() + 2 * marge.size() + premiere.size() + seconde.size());
  for (int i = 0; i < 7; ++i) out += kCrLf;
  out += marge;
  out += premiere;
  for (int i = 0; i < 3; ++i) out += kCrLf;
  out += marge;
  out += seconde;
  return out;
}
}  // namespace

const std::string& Texts::operator[](int n) const {
  // Slot 0 exists in the vector but is unused, so n = 0 reads as empty like any other number
  // outside the range.
  return n >= 1 && n <= NbreTextes ? e_[static_cast<size_t>(n)] : kEmpty;
}

// A negative n becomes a huge index, so it throws std::out_of_range just as a number above 1139
// does.
std::string& Texts::at(int n) { return e_.at(static_cast<size_t>(n)); }

void Texts::replaceAll(std::vector<std::string> entries) {
  // A list of another size is ignored and the old table stays. This keeps the 1140 slots that the
  // unchecked indexing in operator[] and Babel relies on.
  if (entries.size() == e_.size()) e_ = std::move(entries);
}

std::string Texts::depuisFichier(std::string text) {
  convertirSautsDeLigne(text);
  return text;
}

// The order of the passes matters: the layouts below read entries that the loop has just filled,
// and entry 721 also needs the caption in entry 37.
void Texts::Babel() {
  // The French words are the embedded table data/textes_fr.txt, one item per
  // entry in the translation-file format. An entry the table lacks is empty.
  const QByteArray data = QResource(QStringLiteral(":/textes_fr.txt")).uncompressedData();
  // The reader works on a view of `data`, so `data` has to live until the loop ends.
  tl::TextItemReader r(std::string_view(data.constData(), static_cast<size_t>(data.size())));
  for (int n = 1; n <= NbreTextes; ++n) {
    // The item is taken before the horsBabel test because the file has an item for the skipped
    // entries too. Skipping without reading would shift every later text to a wrong number.
    auto item = r.next();
    if (horsBabel(n)) continue;
    // A missing item clears the entry, so no text of a previous language remains and
    // completerTextesAide may fill it.
    e_[static_cast<size_t>(n)] = item ? depuisFichier(std::move(*item)) : std::string();
  }

  // Entries laid out here from the lines the table holds for them.
  for (int n : {48, 52, 53}) e_[static_cast<size_t>(n)] = aideCalibrage(e_[static_cast<size_t>(n)]);
  {
    // "... Enter ou " + the cancel caption (entry 37) + an empty line + the rest.
    auto [avant, apres] = deuxLignes(e_[721]);
    // `avant` and `apres` are views into entry 721 itself, so the new text is built apart and
    // moved in only once both have been copied. With "A", CR LF, "B" in the entry and "C" as the
    // caption, the result is "AC", two breaks, "B".
    std::string t;
    t.reserve(avant.size() + e_[37].size() + 2 * kCrLf.size() + apres.size());
    t.append(avant).append(e_[37]).append(kCrLf).append(kCrLf).append(apres);
    e_[721] = std::move(t);
  }
  std::string& guillemet = e_[kTexteAvecGuillemet];
  // An entry without the curly quote is left as it is.
  if (size_t p = guillemet.find(kGuillemetFichier); p != std::string::npos) {
    guillemet[p] = '"';
    // The quote is three bytes in UTF-8: the first now holds the plain quote, and the other two
    // are removed.
    guillemet.erase(p + 1, kGuillemetFichier.size() - 1);
  }
  // This comes last because it fills only empty entries: a text from the main table takes
  // precedence over one from the help file.
  completerTextesAide(*this);
}

namespace {

// Any language number other than 1 and 2 falls back to French.
const char* enLangue(int langue, const char* fr, const char* nl, const char* en) {
  return langue == 1 ? nl : langue == 2 ? en : fr;
}

// ", row 12 of the table" when the reading was inside the rows.
std::string dansLigne(const RefusFichier& r, int langue) {
  // Row 0 means that the reading was outside the rows, and then nothing is added to the message.
  if (r.ligne < 1) return {};
  return enLangue(langue, ", ligne ", ", regel ", ", row ") + std::to_string(r.ligne) +
         enLangue(langue, " du tableau", " van de tabel", " of the table");
}

// The wording of each reason: its text, what follows it (the byte, or the
// item and the row), and its end; in French, Dutch and English.
struct TexteRaison {
  // Rien adds nothing, Octet adds the byte position, Element adds the item number and, if known,
  // the row.
  enum Suite { Rien, Octet, Element };
  // The three wordings stand in the order of the language numbers: 0 French, 1 Dutch, 2 English.
  const char* texte[3];
  Suite suite;
  const char* fin[3];
};

// causeRefus indexes this table with the value of the reason, so the rows must keep the order of
// RefusFichier::Raison.
constexpr TexteRaison kRaisons[] = {
    // Vide
    {{"Le fichier est vide.", "Het bestand is leeg.", "The file is empty."}, TexteRaison::Rien, {"", "", ""}},
    // PasTexte
    {{"Ce fichier n'est pas un fichier texte (octet ", "Dit bestand is geen tekstbestand (byte ",
      "This file is no text file (byte "},
     TexteRaison::Octet,
     {").", ").", ")."}},
    // Tronque
    {{"Le fichier est incomplet : il s'arrête à l'élément ", "Het bestand is onvolledig: het stopt bij element ",
      "The file is incomplete: it stops at item "},
     TexteRaison::Element,
     {".", ".", "."}},
    // Invalide
    {{"Le fichier est abîmé : l'élément ", "Het bestand is beschadigd: element ", "The file is damaged: item "},
     TexteRaison::Element,
     {" n'est pas ce qui doit s'y trouver.", " is niet wat daar hoort te staan.", " is not what belongs there."}},
    // TropGrand
    {{"Le fichier a plus de lignes, de pistes ou de valeurs que Trelludio ne peut en lire (élément ",
      "Het bestand heeft meer regels, sporen of waarden dan Trelludio kan lezen (element ",
      "The file holds more rows, tracks or values than Trelludio can read (item "},
     TexteRaison::Element,
     {").", ").", ")."}},
    // SansFinParcours
    {{"Le fichier est abîmé : la fin du parcours manque jusqu'à l'élément ",
      "Het bestand is beschadigd: het einde van het parcours ontbreekt tot element ",
      "The file is damaged: the end of the route is missing up to item "},
     TexteRaison::Element,
     {".", ".", "."}},
    // PasMidi
    {{"Ce fichier n'est pas un fichier MIDI : il n'a pas d'en-tête MThd.",
      "Dit bestand is geen MIDI-bestand: het heeft geen MThd-kop.", "This file is no MIDI file: it has no MThd header."},
     TexteRaison::Rien,
     {"", "", ""}},
    // MidiAbime
    {{"Ce fichier MIDI est abîmé ou incomplet (octet ", "Dit MIDI-bestand is beschadigd of onvolledig (byte ",
      "This MIDI file is damaged or incomplete (byte "},
     TexteRaison::Octet,
     {").", ").", ")."}},
    // MidiTropDePistes
    {{"Ce fichier MIDI a trop de pistes pour Trelludio, qui en lit au plus 129 : il en a ",
      "Dit MIDI-bestand heeft te veel sporen voor Trelludio, dat er hoogstens 129 leest: het heeft er ",
      "This MIDI file has too many tracks for Trelludio, which reads at most 129: it has "},
     TexteRaison::Element,
     {".", ".", "."}},
    // MidiDivisionNulle
    {{"Ce fichier MIDI ne dit pas combien de ticks dure une noire : sa division est 0.",
      "Dit MIDI-bestand zegt niet hoeveel ticks een kwartnoot duurt: zijn deling is 0.",
      "This MIDI file does not say how many ticks a quarter note lasts: its division is 0."},
     TexteRaison::Rien,
     {"", "", ""}},
    // AutreVersion
    {{"Ce fichier n'a pas été écrit par cette version de Trelludio : il est brouillé autrement, ou d'un autre genre.",
      "Dit bestand is niet door deze versie van Trelludio geschreven: het is anders versleuteld, of van een andere soort.",
      "This file was not written by this version of Trelludio: it is scrambled otherwise, or of another kind."},
     TexteRaison::Rien,
     {"", "", ""}},
    // TropVolumineux
    {{"Le fichier est trop volumineux pour que Trelludio le lise.", "Het bestand is te groot om door Trelludio gelezen te worden.",
      "The file is too big for Trelludio to read."},
     TexteRaison::Rien,
     {"", "", ""}},
};
// Catches a row count that no longer matches the enum, provided TropVolumineux stays its last
// value; it does not notice two rows swapped.
static_assert(std::size(kRaisons) == static_cast<size_t>(RefusFichier::Raison::TropVolumineux) + 1);

// The parameter is a reference to an array of exactly three, so a wording list of another length
// does not compile.
const char* enLangue(int langue, const char* const (&textes)[3]) {
  return enLangue(langue, textes[0], textes[1], textes[2]);
}

}  // namespace

// Joins the opening words, the position and the ending. Tronque with item 57 and row 12 in English
// gives "The file is incomplete: it stops at item 57, row 12 of the table."
std::string causeRefus(const RefusFichier& r, int langue) {
  const TexteRaison& t = kRaisons[static_cast<size_t>(r.raison)];
  std::string cause = enLangue(langue, t.texte);
  if (t.suite == TexteRaison::Octet) cause += std::to_string(r.octet);
  // For MidiTropDePistes `element` is the number of track chunks, not a position, and it is
  // printed the same way.
  if (t.suite == TexteRaison::Element) cause += std::to_string(r.element) + dansLigne(r, langue);
  return cause + enLangue(langue, t.fin);
}

std::string travailInchange(int langue) {
  return enLangue(langue, "Le travail en cours n'a pas changé.", "Het werk in uitvoering is niet veranderd.",
                  "The work in hand has not changed.");
}

std::string partitionInchangee(int langue) {
  return enLangue(langue, "La partition en cours n'a pas changé.", "De partituur in gebruik is niet veranderd.",
                  "The score in hand has not changed.");
}

std::string raisonRefus(const RefusFichier& r, int langue) {
  // The result is two lines with no break at the end; the caller puts its own first line before
  // them.
  return causeRefus(r, langue) + "\r\n" + travailInchange(langue);
}

// `lignesMax` is the limit that was passed, not the number of lines in the file.
std::string texteBlocNotesRefuse(const std::string& chemin, int32_t lignesMax, int langue) {
  return enLangue(langue, "Le fichier ", "Het bestand ", "The file ") + chemin +
         enLangue(langue, " a été lu, mais il est refusé : il a plus de ", " is gelezen, maar geweigerd: het heeft meer dan ",
                  " was read but is refused: it has more than ") +
         std::to_string(lignesMax) +
         enLangue(langue, " lignes, le plus que la grille du Bloc-notes puisse tenir.",
                  " regels, het meeste dat het Kladblok-rooster kan bevatten.",
                  " lines, the most the Notepad grid can hold.");
}

std::string texteSansEntreeMidi(const std::string& entree, const std::string& menu, int langue) {
  // The opening quotation mark ends this piece and the closing one starts the piece after
  // `entree`, so the entry name must come without quotes of its own.
  return enLangue(langue, "Aucune entrée MIDI n'a été trouvée. Branchez le clavier MIDI, puis choisissez à nouveau « ",
                  "Er is geen MIDI-ingang gevonden. Sluit het MIDI-klavier aan en kies dan opnieuw « ",
                  "No MIDI input was found. Plug in the MIDI keyboard, then choose « ") +
         entree + enLangue(langue, " » dans le menu ", " » in het menu ", " » again in the menu ") + menu + ".";
}

}  // namespace app
