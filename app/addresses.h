// Which addresses the automation uses for this run: the built-in ones, or
// those of aobing.ini beside the program (see bot/addressfile.h).
#pragma once

// Reads aobing.ini from the current directory (the program's own, once the
// start-up directory is applied) and puts its addresses in use. A bad file
// leaves the built-in addresses in use and tells the player in a box; a
// missing or unreadable file changes nothing and says nothing.
void LoadAddressFile();

// "built-in" or "aobing.ini": where the addresses in use came from.
const char* AddressSource();
// What became of aobing.ini: "missing", "unreadable" (something by that name
// is there but could not be read), "rejected" (a bad line, the box was
// shown) or "applied".
const char* AddressFileOutcome();
