// Start-up's choice of addresses.
#include "app/addresses.h"

#include "bot/addressfile.h"
#include "bot/gamestate.h"
#include "gameio/services.h"

namespace {
const char* Source = "built-in";
const char* Outcome = "missing";
}  // namespace

void LoadAddressFile() {
    UseBuiltInAddresses();
    Source = "built-in";
    std::string bytes;
    // One byte past the limit is enough to refuse a larger file.
    FileRead read = ReadBytesFromFile(AddressFileName, bytes, AddressFileLimit + 1);
    if (read != FileRead::Done) {
        Outcome = read == FileRead::Missing ? "missing" : "unreadable";
        return;
    }
    AddressFile file = ParseAddressFile(bytes);
    if (!file.valid) {
        Outcome = "rejected";
        ShowMessage(InvalidAddressFileText(file.badLine), 0, std::string("提示"));
        return;
    }
    UsePlaceAddressTexts(file.addresses);
    Source = AddressFileName;
    Outcome = "applied";
}

const char* AddressSource() { return Source; }
const char* AddressFileOutcome() { return Outcome; }
