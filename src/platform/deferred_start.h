// The start-up code of libraries that a run may never use. The static
// charvo links cairo (with pixman) and libchafa (with glib) in, and their
// constructors would run at every start, a batch export's too, asking the
// processor for its features and setting up tables the export never
// reads. Its link moves them out of the start (cmake/deferred_starts.ld);
// the doors to those libraries call StartDeferredLibraries first.
#pragma once

namespace charvo {

// Runs the moved constructors, once in the process, from whichever thread
// comes first. Nothing in a build whose libraries started as usual.
void StartDeferredLibraries();

}  // namespace charvo
