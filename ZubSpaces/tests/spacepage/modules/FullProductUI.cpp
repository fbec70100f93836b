// The one thing that makes this copy of the user-interface library the full product's: the
// answer to the core library's full-product question. Everything else is DorvanUI itself, linked
// from its own objects.
#define EXPORT extern "C" FULLPRODUCTUI_EXPORT

EXPORT int ArchExport_IsPlavex() { return 1; }
