// The line rules that both sections of aobing.ini share. Bytes are GBK:
// only A to Z fold, and a byte of 0x80 or above starts a two-byte character.
#pragma once
#include <string>

// Without the spaces and tabs at either end.
std::string Trimmed(const std::string& text);
char UpperAscii(char c);
bool SameIgnoringCase(const std::string& a, const char* b);
// True when the last character is ']', walking GBK from the start: a ']' may
// be the second byte of a double-byte character and then closes nothing.
bool EndsWithBracket(const std::string& text);
