// The machine field of a JVM library's PE header, read from any bytes.
#include <cstdint>
#include <string>

#include "runtime/jvm_library.h"
#include "win32_stand_in.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::chooseCodePage(size);
    standin::setFileContent(std::string(reinterpret_cast<const char*>(data), size));
    isForeignJvmLibrary("C:\\jre\\bin\\client\\jvm.dll");
    return 0;
}
