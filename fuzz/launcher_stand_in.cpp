// A Launcher for the parsers that take one, without the rest of the start-up.
#include "app/launcher.h"

Launcher::Launcher() {}
Launcher::~Launcher() {}
void SplashWindowDeleter::operator()(SplashScreenWindow*) const {}
