# The same sources give the same bytes: no build paths or dates in the output.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
add_compile_options(-ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
