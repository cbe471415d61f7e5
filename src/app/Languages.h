// The three languages: the French fill, the Dutch and English translation
// files of the program folder, the language dialog and the menu "F/&N/E".
#pragma once

namespace app {

class App;

// French: the French fill, Langue 0, re-captioning. Cannot fail.
void Taal_F(App& app);
// Dutch (TlxTaal.nl, Langue 1) and English (TlxTaal.uk, Langue 2). The table
// is replaced only when the whole file was read; otherwise a message is
// shown and the table, Langue and the captions stay as they were.
bool Taal_N(App& app);
bool Taal_UK(App& app);
// 0, 1 or 2: the change of that language; false when it did not happen.
bool changerLangue(App& app, int langue);

// Wires the language hook of start-up and the three menu items.
void installerLangues(App& app);

}  // namespace app
