# The WebAssembly build (scripts/wasm.sh): the core and its suites, run
# under node. The fakes of the tests stop a case by throwing, so exceptions
# are compiled in. Each module is instantiated at once when loaded, which
# also keeps node's own fetch, which wants a URL, out of the glue. A test
# may need more than the first 16 MB.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1)
