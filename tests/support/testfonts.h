#pragma once
// The tests draw with fonts of their own choosing: fontconfig reads the
// tests' configuration (tests/support/fonts/<set>.conf) instead of the
// machine's, and finds there only the faces of the packages the set-up
// installs, so the fonts a machine happens to have change no measure.
// TRIVANTO_TEST_FONTS names the set: "dejavu" (the default: a bare Debian)
// or "urw" (a desktop that prints, whose URW faces stand in for "Arial",
// "Times New Roman" and "Courier New").
//
//   OwnFolders folders; // first: the font cache goes to its cache folder
//   UseTestFonts();     // before Qt starts
//   QApplication app(argc, argv);
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#ifndef TRIVANTO_SOURCE_DIR
#error "TRIVANTO_SOURCE_DIR names the source folder, where the tests' font sets are"
#endif

// The name of the font set this run draws with.
inline std::string TestFontSet()
{
    const char* chosen = std::getenv("TRIVANTO_TEST_FONTS");
    return chosen && *chosen ? chosen : "dejavu";
}

inline void UseTestFonts()
{
    const std::string folder = TRIVANTO_SOURCE_DIR "/tests/support/fonts";
    const std::string file = folder + "/" + TestFontSet() + ".conf";
    if (access(file.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "trivanto tests: no font set %s (TRIVANTO_TEST_FONTS is dejavu or urw)\n", file.c_str());
        std::exit(2);
    }
    // A set includes another by its name alone: fontconfig looks for it in
    // FONTCONFIG_PATH.
    setenv("FONTCONFIG_PATH", folder.c_str(), 1);
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    unsetenv("FONTCONFIG_SYSROOT");
}
