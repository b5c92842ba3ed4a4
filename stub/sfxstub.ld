/* The stub's sections: every one costs a header and its padding to 512 bytes.
   Code and constants share one read-only section. The import directory has
   to begin its own section for ld to point at it, so the import tables and
   the writable data share that one, the import lookup table last of the
   bytes the file holds, for tools/compact-stub-layout to drop. The base
   relocations (for ASLR) have a section of their own, for ld to point the
   directory at; they come before the resources, which come last, where the
   builder rewrites them in place. CMakeLists.txt passes this script as the
   default one (--default-script), not with -T. */
OUTPUT_FORMAT(pei-i386)
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + __section_alignment__ :
  {
    *(.text)
    *(SORT(.text$*))
    *(.text.*)
    ___CTOR_LIST__ = .;
    __CTOR_LIST__ = .;
    LONG (-1);
    KEEP (*(.ctors));
    KEEP (*(SORT_BY_NAME(.ctors.*)));
    LONG (0);
    *(.rdata)
    *(SORT(.rdata$*))
  }
  .idata BLOCK(__section_alignment__) :
  {
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    __IAT_start__ = .;
    KEEP (SORT(*)(.idata$5))
    __IAT_end__ = .;
    KEEP (SORT(*)(.idata$6))
    /* The DLLs' names; each function's own word here only ties its member
       of the import library to the library's head, for the linker. */
    KEEP (SORT(*)(EXCLUDE_FILE (*:*s[0-9][0-9][0-9][0-9][0-9].o) .idata$7))
    *(.data)
    *(SORT(.data$*))
    KEEP (SORT(*)(.idata$4))
    *(.bss)
    *(COMMON)
  }
  .reloc BLOCK(__section_alignment__) :
  {
    *(.reloc)
  }
  .rsrc BLOCK(__section_alignment__) : SUBALIGN(4)
  {
    KEEP (*(.rsrc))
    KEEP (*(.rsrc$*))
  }
  /DISCARD/ :
  {
    *(.rdata$zzz)
    *(.idata$7)
    *(.eh_frame*)
    *(.drectve)
    *(.note.GNU-stack)
    *(.debug*)
  }
}
