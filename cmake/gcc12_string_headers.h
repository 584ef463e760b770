// GCC 12 warns of overlapping copies inside its own std::string code once that code is inlined at
// -O3 (GCC bug 105329), which breaks a build with warnings as errors. Included before anything else
// in the Windows build: the string headers are read here with that warning off for them alone, so
// the project's own code is still held to it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include <string>
#pragma GCC diagnostic pop
