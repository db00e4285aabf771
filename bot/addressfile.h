// aobing.ini: other addresses for the game places, so that a player can
// follow a patched client without waiting for a new build of the program.
//
//   [addresses]
//   ; after the patch of ...
//   LobbyFlag=017997B4
//   InMatchFlag=01118BBC
//
// The file as a whole: ANSI (GBK) or UTF-8, as Notepad saves them; a UTF-8
// byte order mark at the start is skipped. A UTF-16 file (FF FE or FE FF at
// the start) and a file larger than AddressFileLimit are refused as a whole:
// no player writes 64 KiB of addresses, and a larger file is not read.
//
// Rules, one line at a time (lines end with LF or CR LF; bytes are GBK):
// - spaces and tabs at the start and end of a line, and around the key, the
//   '=' and the value, do not count;
// - blank lines, and lines whose first character is ';', are skipped;
// - "[name]" starts a section; spaces and tabs inside the brackets do not
//   count ("[ addresses ]" is the address section); section names and keys
//   are compared ignoring the case of A to Z;
// - in [addresses] every other line is "Key=Value": Key is a place name,
//   Value exactly eight hexadecimal digits (either case);
// - other sections are skipped whatever they hold;
// - before the first section only blank and comment lines may stand: there,
//   an entry has lost its header and would otherwise be dropped without a
//   word.
// One bad line (a line in [addresses] that is not "Key=Value", an unknown
// key, a value that is not eight hex digits, a key named twice, or anything
// before the first section) rejects the whole file: half a patch points the
// automation at a mix of two builds, which is worse than the old build.
#pragma once
#include <cstddef>
#include <string>

#include "bot/gamestate.h"

extern const char* const AddressFileName;  // "aobing.ini"
// The largest file read; a reader fetches one byte more, so that a larger
// file is refused without being read whole.
const size_t AddressFileLimit = 65536;

struct AddressFile {
    bool valid = false;
    // Every place's address text: the file's (upper case) where it names the
    // place and the file is valid, the built-in one otherwise.
    std::string addresses[PlaceCount];
    // The first bad line as the file holds it, without its line break; for a
    // file refused as a whole, what is wrong with it.
    std::string badLine;
};

AddressFile ParseAddressFile(const std::string& bytes);
// The text of the box that tells the player the file was not used. The line
// is shown cut to at most ShownLineLimit bytes on a character boundary, with
// "…" after a cut, and its control characters as '?': a NUL would end the
// box's text, and a line of megabytes would fill the screen.
std::string InvalidAddressFileText(const std::string& badLine);
const size_t ShownLineLimit = 60;
