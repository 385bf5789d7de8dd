// A shared library that bears the solver library's file name but none of its
// functions: what a start finds when another program's file took that name.
extern "C" int NotTheSolver() { return 0; }
