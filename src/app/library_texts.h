#pragma once
// The texts that the libraries behind the window (reading, writing, the database files) show in
// the status line and in message boxes, as the translation tools are to find them. The window
// translates each by its exact Russian words (LibraryText); a text made of parts is shown as it is.

#include <span>

namespace pelicon::app {

std::span<const char* const> LibraryTexts();

// The texts the libraries make of parts: each part is a %1 or %2, and is translated by its own
// words.
std::span<const char* const> LibraryTemplates();

}  // namespace pelicon::app
