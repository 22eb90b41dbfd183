// Linked into the test binaries that open a GL window. Mesa's software driver and the D-Bus
// client that SDL's video start-up loads keep small allocations past exit, and by then the
// driver is unloaded, so its frames cannot be named for a suppression. Leak checking is off for
// these binaries only; address and undefined-behaviour checks still run.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
