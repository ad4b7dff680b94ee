// The diagnostic report: a plain-text account of one start for the vendor's support, written only
// when the environment variable LXLAUNCHER_DIAGNOSTICS names a file. Until it is opened (and when
// the variable is not set) every call returns at once: callers make a text for a line only when
// reportEnabled() says a report is being written.
#pragma once

#if defined(__GNUC__)
#define LX_REPORT_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define LX_REPORT_FORMAT
#endif

// Reads LXLAUNCHER_DIAGNOSTICS once; when it names a file, the file is written anew from here on.
void openDiagnosticReport();
bool reportEnabled();
// One line of the report (in the process's code page; the line break is added): format with each
// "%s" replaced by the next argument's text (a const char*), each "%S" by a UTF-16 text's (a
// const wchar_t*, in the code page), each "%d" and "%u" by an int's or an unsigned's digits; it
// takes no other conversion. One call for the whole line: the caller builds no text of its own.
void reportLine(const char* format, ...) LX_REPORT_FORMAT;
// The end of a phase of the start: its name and the milliseconds since the previous phase ended
// (the first one since the report was opened).
void reportPhase(const char* name);
