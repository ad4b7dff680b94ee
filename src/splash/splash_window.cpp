#include "splash/splash_window.h"

#include "app/launcher.h"

struct SplashScreenWindow {};

void SplashWindowDeleter::operator()(SplashScreenWindow* window) const { delete window; }

void closeSplashWindow(Launcher&) {}
