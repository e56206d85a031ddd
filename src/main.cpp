// Tavoro Pennaro: starts the desktop shell with the application context built from the compiled
// configuration. Takes no arguments and reads no environment variable of its own.
#include "startup.h"

int main() { startup::run_application(tavoro::build_context); }
