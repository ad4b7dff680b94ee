module lx.modapp {
    requires lx.modlib;
}
