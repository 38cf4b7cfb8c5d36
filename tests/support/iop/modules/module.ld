ENTRY(Start)
PHDRS { image PT_LOAD; }
SECTIONS {
  .text 0 : { *(.text .text.*) *(.imports) } :image
  .data : { *(.rodata .rodata.* .data .data.*) }
  .bss : { *(.bss .bss.* COMMON) }
  /DISCARD/ : { *(.MIPS.abiflags .reginfo .pdr .comment .gnu.attributes .mdebug.*) }
}
