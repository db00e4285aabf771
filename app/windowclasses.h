// Both window classes of the program, registered once before any window loads.
#pragma once

bool RegisterWindowClasses();
