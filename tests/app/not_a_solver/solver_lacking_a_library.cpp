// A library with the solver library's file name and the names of the functions the
// program needs, which itself needs a library the loader cannot find: read as a file
// it looks right, and only its load fails.
extern "C" int NeededElsewhere();
extern "C" int CalcDDtablePBN() { return NeededElsewhere(); }
extern "C" int DealerPar() { return NeededElsewhere(); }
extern "C" int CalcAllTablesPBN() { return NeededElsewhere(); }
