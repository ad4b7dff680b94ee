// The diagnostic report: a plain-text account of one start for the vendor's support, written only
// when the environment variable LXLAUNCHER_DIAGNOSTICS names a file. Until it is opened (and when
// the variable is not set) every call returns at once: callers build a line only when
// reportEnabled() says a report is being written.
#pragma once
#include <string>

// Reads LXLAUNCHER_DIAGNOSTICS once; when it names a file, the file is written anew from here on.
void openDiagnosticReport();
bool reportEnabled();
// One line of the report (in the process's code page; the line break is added).
void reportLine(const std::string& line);
void reportLine(const char* line);
// A line built only while a report is written: reportLazily([&] { return "..." + text; }).
template <typename MakeLine>
void reportLazily(MakeLine makeLine) {
    if (reportEnabled()) reportLine(makeLine());
}
// The end of a phase of the start: its name and the milliseconds since the previous phase ended
// (the first one since the report was opened).
void reportPhase(const char* name);
