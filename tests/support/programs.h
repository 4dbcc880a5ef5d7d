// The programs outside this project that some tests run (poppler's tools, cupsd), found as the
// shell finds them, so a test can skip with a line that names what this machine lacks.
#pragma once

#include <initializer_list>
#include <string>

namespace catprint::testing {

// The path of the program name in PATH, then in /usr/sbin and /sbin (where cupsd and lpadmin
// live, often not in a user's PATH); empty when there is none.
std::string FindProgram(const std::string& name);

// Why a test that runs these programs cannot run here: "pdfinfo is not installed (Debian package
// poppler-utils)" for the first one missing; empty when all are there.
std::string MissingProgram(std::initializer_list<const char*> programs, const char* package);

}  // namespace catprint::testing
