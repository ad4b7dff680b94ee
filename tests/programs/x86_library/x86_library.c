/* Exports one function so the image has the usual sections of a DLL. */
__declspec(dllexport) int __stdcall x86LibraryValue(void) { return 42; }
