/* Machine-dependent JNI types for 32-bit Windows. */
#ifndef LX_JNI_MD_H
#define LX_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef __int64 jlong;
typedef signed char jbyte;

#endif
