// What a running process costs, as another process sees it: for benchmarks.
#pragma once
#include <windows.h>

#include <string>

struct Footprint {
    double cpuSeconds = 0;     // user + kernel time so far
    unsigned long privateKiB = 0;
    unsigned long commitKiB = 0;  // stands in for private bytes where Wine reports 0
    unsigned long workingSetKiB = 0;
    long handles = -1;            // GetProcessHandleCount, else the system handle table
    long gdiObjects = -1;
    long userObjects = -1;
};

Footprint MeasureFootprint(HANDLE process, DWORD processId);
std::string DescribeFootprint(const Footprint& f);
