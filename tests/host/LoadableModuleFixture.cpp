// The module host_loadable_module_test opens: one entry point that says it was reached.
extern "C" __attribute__((visibility("default"))) int lh_test_module_entry() { return 42; }
