#include "app/windowclasses.h"

#include "app/mainwindow.h"
#include "app/splash.h"
#include "app/startwindow.h"

bool RegisterWindowClasses() { return RegisterMainWindowClass() && RegisterStartWindowClass(SplashSequence); }
