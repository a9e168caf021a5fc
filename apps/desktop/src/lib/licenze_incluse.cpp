// The licence notices as read-only bytes of the program: the assembler includes the file that
// scripts/genera-licenze wrote, whose path the build passes in VELOCARTA_LICENZE_FILE.
__asm__(
    ".pushsection .rodata\n"
    ".global velocarta_licenze_inizio\n"
    ".global velocarta_licenze_fine\n"
    "velocarta_licenze_inizio:\n"
    ".incbin \"" VELOCARTA_LICENZE_FILE
    "\"\n"
    "velocarta_licenze_fine:\n"
    ".byte 0\n"
    ".popsection\n");
