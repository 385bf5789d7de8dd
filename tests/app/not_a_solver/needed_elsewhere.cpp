// A library the next one needs, kept out of every folder the loader searches.
extern "C" int NeededElsewhere() { return 0; }
