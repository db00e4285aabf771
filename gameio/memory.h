// Reading and writing the game client's memory; one process handle per access.
#pragma once
#include <cstdint>
#include <string>

uint32_t AddressFromHexText(const std::string& text);
int32_t ReadGameInt(uint32_t processId, uint32_t address);
int32_t WriteGameInt(uint32_t processId, uint32_t address, int32_t value);
int32_t WriteGameText(uint32_t processId, uint32_t address, const std::string& text);
// True when four bytes at the address can be read; unlike ReadGameInt it
// tells a failed read from a value of -1.
bool GameAddressReadable(uint32_t processId, uint32_t address);
// The same, and when not: the Win32 error code of the open or the read that
// failed, never 0.
bool GameAddressReadable(uint32_t processId, uint32_t address, uint32_t& error);
// The code with which a client that runs with more rights than the program
// (as administrator) refuses to be opened: ERROR_ACCESS_DENIED.
const uint32_t AccessDeniedError = 5;
