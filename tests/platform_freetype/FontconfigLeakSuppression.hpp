#pragma once

// fontconfig keeps the fonts it scanned (character sets among them) for the whole process and
// refers to parts of them by encoded offsets, which the leak checker cannot follow: it reports
// them as leaks. Include this in exactly one file of a test program that uses fontconfig.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
