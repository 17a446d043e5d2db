/* The static charvo's link: the constructors of libraries that only some
   runs use go to a table of their own rather than .init_array, so the C
   library does not run them at start; StartDeferredLibraries
   (src/platform/deferred_start.h) runs them before the first use.
   libgcc's processor model (only libchafa reads it, after asking for it
   with __builtin_cpu_init), pixman's choice of its implementation (for
   cairo) and glib's set-up (for libchafa). Each takes no arguments. A
   member that a library names otherwise is not matched and starts with the
   program, as before. The script's assignments come before the default
   script's, so these sections go here and not to .init_array. */
SECTIONS
{
  .charvo_deferred_starts :
  {
    charvo_deferred_starts_begin = .;
    KEEP (*libgcc.a:cpuinfo.o(.init_array.00101))
    KEEP (*libpixman-1.a:pixman.o(.init_array))
    KEEP (*libglib-2.0.a:glib-init.c.o(.init_array))
    charvo_deferred_starts_end = .;
  }
}
INSERT BEFORE .init_array;
