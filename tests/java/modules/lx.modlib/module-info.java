module lx.modlib {
    exports lx.modlib;
}
