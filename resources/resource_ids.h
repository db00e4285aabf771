// Resource identifiers of the program's constant data blocks.
#pragma once
#define IDI_APP 1
#define IDR_SPLASH_JPEG 101
#define IDR_SKIN_LIBRARY 201
#define IDR_SKIN_FILE 202
// The program's manifest (resource type 24): Windows reads the one with
// this identifier when it starts the process.
#define IDR_MANIFEST 1
