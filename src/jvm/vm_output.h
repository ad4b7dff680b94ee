// The VM's "vfprintf" hook: what the VM prints goes on to the stream it meant, and while the VM is
// being created it is also kept, so that a failed creation can show the VM's own reason.
#pragma once
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>

// Handed to JNI_CreateJavaVM as the extra information of the option "vfprintf".
jint JNICALL vmPrintHook(FILE* stream, const char* format, va_list arguments);

// Keeps what the VM prints on the calling thread from now on (the first few kilobytes).
void startKeepingVmOutput();
// What was kept since; keeping stops.
std::string takeVmOutput();
// What is kept so far, for a hook that runs while the creating thread waits inside the VM.
std::string keptVmOutput();

// What the VM said, quoted in a message: "The Java VM reported:" and text below it.
std::string vmReportedText(const std::string& text);
