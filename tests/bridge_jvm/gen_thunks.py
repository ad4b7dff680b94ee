#!/usr/bin/env python3
"""Writes the stdcall thunks of the JNIEnv and JavaVM function tables from jni.h.

Every slot gets a function with the Windows calling convention that swaps the wrapper
pointer for the real one and calls the real (cdecl) slot. Varargs slots are cdecl on both
sides and go through their ...V sibling. Slots named with --override are written by hand
(declared here as bridge_env_NAME / bridge_vm_NAME)."""
import argparse
import re
import sys

SLOT = re.compile(r"(?P<ret>[\w\s\*]+?)\s*\(\s*JNICALL\s*\*\s*(?P<name>\w+)\s*\)\s*\((?P<params>[^)]*)\)\s*;")
RESERVED = re.compile(r"void\s*\*\s*(reserved\d+)\s*;")


def table_body(header, struct):
    start = header.index("struct %s {" % struct)
    end = header.index("};", start)
    return header[start + len(struct) + 9:end]


def slots(body):
    """(name, return type, [(type, name)], varargs) per slot, reserved ones as None."""
    body = re.sub(r"/\*.*?\*/", "", body, flags=re.S)
    items = []
    pos = 0
    while True:
        m_slot = SLOT.search(body, pos)
        m_res = RESERVED.search(body, pos)
        m = min((x for x in (m_slot, m_res) if x), key=lambda x: x.start(), default=None)
        if m is None:
            break
        pos = m.end()
        if m is m_res:
            items.append(None)
            continue
        params = [" ".join(p.split()) for p in m.group("params").split(",")]
        varargs = params[-1] == "..."
        if varargs:
            params = params[:-1]
        parsed = []
        for p in params:
            name = re.search(r"(\w+)\s*$", p).group(1)
            parsed.append((p[:-len(name)].strip(), name))
        items.append((m.group("name"), " ".join(m.group("ret").split()), parsed, varargs))
    return items


def emit(items, prefix, real, overrides, out):
    names = []
    for item in items:
        if item is None:
            names.append("NULL")
            continue
        name, ret, params, varargs = item
        # A va_list from Windows code has the Windows layout (win_va_list, see bridge.c).
        params = [("win_va_list" if t == "va_list" else t, n) for t, n in params]
        decl = ", ".join("%s %s" % p for p in params) + (", ..." if varargs else "")
        conv = "BRIDGE_VARARGS" if varargs else "BRIDGE_CALL"
        if name in overrides:
            out.write("%s %s bridge_%s_%s(%s);\n" % (ret, conv, prefix, name, decl))
            names.append("bridge_%s_%s" % (prefix, name))
            continue
        first = params[0][1]
        args = ", ".join(["r"] + [p[1] for p in params[1:]])
        out.write("static %s %s %s_%s(%s) {\n" % (ret, conv, prefix, name, decl))
        out.write("    %s r = %s(%s);\n" % (params[0][0], real, first))
        # Where a Windows argument list is a row of jvalue-sized slots (x64), the ...A sibling
        # takes it as it is; elsewhere the ...V sibling takes the list.
        if varargs:
            out.write("    win_va_list ap;\n    win_va_start(ap, %s);\n" % params[-1][1])
            call = ("(*r)->%sA(%s, (const jvalue *)ap)" % (name, args),
                    "(*r)->%sV(%s, ap)" % (name, args))
            out.write("#if WIN_ARGS_AS_JVALUES\n")
            for i, c in enumerate(call):
                if i:
                    out.write("#else\n")
                if ret == "void":
                    out.write("    %s;\n" % c)
                else:
                    out.write("    %s result = %s;\n" % (ret, c))
            out.write("#endif\n    win_va_end(ap);\n")
            if ret != "void":
                out.write("    return result;\n")
        elif params[-1][0] == "win_va_list":
            head = ", ".join(["r"] + [p[1] for p in params[1:-1]])
            out.write("#if WIN_ARGS_AS_JVALUES\n")
            out.write("    %s(*r)->%sA(%s, (const jvalue *)%s);\n" % ("" if ret == "void" else "return ", name[:-1], head, params[-1][1]))
            out.write("#else\n")
            out.write("    %s(*r)->%s(%s);\n" % ("" if ret == "void" else "return ", name, args))
            out.write("#endif\n")
        else:
            call = "(*r)->%s(%s)" % (name, args)
            out.write("    %s%s;\n" % ("" if ret == "void" else "return ", call))
        out.write("}\n")
        names.append("%s_%s" % (prefix, name))
    out.write("static const void *const %s_table[] = {\n" % prefix)
    for n in names:
        out.write("    (const void *)%s,\n" % n)
    out.write("};\n\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("jni_h")
    ap.add_argument("output")
    ap.add_argument("--override", action="append", default=[])
    args = ap.parse_args()
    header = open(args.jni_h).read()
    overrides = set(args.override)
    with open(args.output, "w") as out:
        out.write("/* Generated from %s by gen_thunks.py; do not edit. */\n\n" % args.jni_h)
        emit(slots(table_body(header, "JNINativeInterface_")), "env", "real_env", overrides, out)
        emit(slots(table_body(header, "JNIInvokeInterface_")), "vm", "real_vm", overrides, out)
        out.write("_Static_assert(sizeof env_table == sizeof(struct JNINativeInterface_), \"JNIEnv table\");\n")
        out.write("_Static_assert(sizeof vm_table == sizeof(struct JNIInvokeInterface_), \"JavaVM table\");\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
