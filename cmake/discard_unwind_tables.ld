/* Added to the linker's own script for the 32-bit launcher: with no start files to register them,
   the libraries' DWARF unwind tables are data nothing reads. */
SECTIONS
{
  /DISCARD/ : { *(.eh_frame*) }
}
INSERT BEFORE .eh_frame;
